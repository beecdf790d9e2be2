"""Every picture the game names: name → function drawing it (a Canvas). Sizes are art-canvas
pixels (the canvas is 768 × 1024); see the art direction for the rules behind them."""
import math
import struct
import sys
import zlib

import cairo

import characters as ch
import heroes
from kit import Canvas, PALETTE as P, INK, lighter, darker

IMAGES = {}


def image(*names):
    def register(fn):
        for n in names:
            IMAGES[n] = (lambda n=n: fn(n)) if fn.__code__.co_argcount else fn
        return fn
    return register


def blank(w, h):
    return Canvas(w, h)


def flat(w, h, rgba):
    """One colour over the whole canvas."""
    c = Canvas(w, h)
    c.cr.rectangle(0, 0, w, h)
    c.cr.set_source_rgba(*rgba)
    c.cr.fill()
    return c


def marker(w, h):
    """An invisible hit marker: transparent, but it has a size."""
    return flat(w, h, (1, 1, 1, 0.0))


# --- backgrounds -------------------------------------------------------------------------------------
#
# Bleed. The scenes place every full-screen background at the middle of the 768 × 1024 canvas with the
# design scale, and the view shows the world beyond the design window on screens of another shape: a
# 20:9 phone sees 60 points (128 canvas units) above and below it, a 3:4 tablet 20 points (48 units)
# beside it. So a background is drawn on 768 + 2 × 48 by 1024 + 2 × 128 = 864 × 1280 units, centred on
# the same point: the design window is unchanged, the sky goes on up, the floor or ground goes on down,
# the walls go on sideways. Drawing coordinates stay the design's (0…768, 0…1024); fills run to the
# bled edges and outlines run only along edges meant to be seen (a hill's top, a table's front).

BLEED_X, BLEED_Y = 48, 128


def backdrop(w=768, h=1024, bx=BLEED_X, by=BLEED_Y):
    """A picture of w × h design units with bleed around it, drawn in design coordinates; x0…x1 and
    y0…y1 are the bled edges."""
    c = Canvas(w + 2 * bx, h + 2 * by)
    c.cr.translate(bx, by)
    c.x0, c.y0, c.x1, c.y1 = -bx, -by, w + bx, h + by
    c.dw, c.dh = w, h
    return c


def edges(c):
    """The bled edges of a backdrop, or a plain picture's own."""
    return getattr(c, "x0", 0), getattr(c, "y0", 0), getattr(c, "x1", c.w), getattr(c, "y1", c.h)


def ramp(c, top, bottom, y0, y1, extend_to=None):
    """A vertical gradient that is top at y0 and bottom at y1 and goes on at the same rate beyond them
    as far as extend_to = (ya, yb): the design window looks as before, the bleed continues it."""
    ya, yb = extend_to or (y0, y1)

    def at(y):
        t = (y - y0) / (y1 - y0)
        return tuple(min(1.0, max(0.0, a + (b - a) * t)) for a, b in zip(top, bottom))
    c.vertical_gradient(at(ya), at(yb), ya, yb)


def sky(c, top=(0.40, 0.70, 0.98), bottom=(0.78, 0.92, 1.0), h=None):
    x0, y0, x1, y1 = edges(c)
    h = h or getattr(c, "dh", c.h)
    ramp(c, top, bottom, 0, h, (y0, y1))
    c.cr.rectangle(x0, y0, x1 - x0, y1 - y0)
    c.cr.fill()


def ground(c, top_path, color, width=6):
    """Fills below the curve top_path (a list of points from the left bled edge to the right one) to
    the bottom bled edge, and outlines only the curve."""
    x0, y0, x1, y1 = edges(c)
    cr = c.cr
    cr.move_to(x0 - 10, y1 + 10)
    for x, y in top_path:
        cr.line_to(x, y)
    cr.line_to(x1 + 10, y1 + 10)
    cr.close_path()
    c.fill_stroke(color, outline=False)
    c.line(top_path, width=width)


def hills(c, y, color=P["green"], amp=40, waves=2.0, phase=0.0, period=None):
    """Rolling hills whose top is at y; the waves are counted over the design width (or period)."""
    x0, _, x1, _ = edges(c)
    period = period or getattr(c, "dw", c.w)
    xs = list(range(int(x0) - 8, int(x1) + 9, 8))
    ground(c, [(x, y - amp * math.sin(phase + waves * math.pi * x / period)) for x in xs], color)


def room(c, wall, floor, horizon):
    x0, y0, x1, y1 = edges(c)
    h = getattr(c, "dh", c.h)
    ramp(c, lighter(wall, 0.2), wall, 0, horizon, (y0, horizon))
    c.cr.rectangle(x0, y0, x1 - x0, horizon - y0)
    c.cr.fill()
    ramp(c, floor, darker(floor, 0.15), horizon, h, (horizon, y1))
    c.cr.rectangle(x0, horizon, x1 - x0, y1 - horizon)
    c.cr.fill()
    c.line([(x0, horizon), (x1, horizon)], width=6)


def window(c, x, y, w, h):
    c.rounded(x, y, w, h, 16)
    c.fill_stroke(P["sky"], width=8)
    c.cloud(x + w * 0.4, y + h * 0.35, w * 0.45, h * 0.2)
    c.line([(x + w / 2, y), (x + w / 2, y + h)], width=8)
    c.line([(x, y + h / 2), (x + w, y + h / 2)], width=8)


@image("eating_bg1.png")
def eating_bg1():
    c = backdrop()
    wall, floor = (1.0, 0.90, 0.62), (0.93, 0.72, 0.48)
    room(c, wall, floor, 640)
    window(c, 470, 90, 240, 260)
    c.glow(600, 200, 160, (1, 1, 0.8), 0.5)
    for x in range(-96, 768 + 192, 96):  # tiles, running on into the bleed at the same slant
        c.line([(x, 640), (x - 60 * (c.y1 - 640) / 384, c.y1)], width=3, color=darker(floor, 0.2))
    # The food sample scene shows this wall bare above its table (no child sits in front of it), so
    # the wall carries a garland, a child's drawing and a shelf, where the feeding child's head and
    # ears leave room (the face spans x 205…535) and inside what a 16:9 phone shows (x 60…708).
    for k in range(-1, 11):
        x = k * 80 + 10
        c.polygon([(x, 30), (x + 80, 30), (x + 40, 92)])
        c.fill_stroke((P["red"], P["yellow"], P["teal"], P["pink"])[k % 4], width=4)
    c.line([(c.x0, 30), (c.x1, 30)], width=5)
    c.rounded(70, 175, 120, 140, 10)  # the drawing, a house under a sun, below the gear button
    c.fill_stroke(P["orange"], width=7)
    c.rounded(84, 189, 92, 112, 4)
    c.fill_stroke(P["white"], width=4, gradient=False)
    c.ellipse(150, 215, 14, 14)
    c.fill_stroke(P["yellow"], width=3)
    c.polygon([(98, 260), (122, 235), (146, 260)])
    c.fill_stroke(P["red"], width=3)
    c.rounded(104, 260, 36, 30, 2)
    c.fill_stroke(P["blue"], width=3)
    c.rounded(64, 500, 130, 16, 6)  # the shelf with a jar and a little plant
    c.fill_stroke(P["brown"], width=5)
    c.rounded(80, 440, 44, 60, 12)
    c.fill_stroke(lighter(P["teal"], 0.3), width=5)
    c.rounded(76, 430, 52, 16, 6)
    c.fill_stroke(P["red"], width=4)
    c.rounded(140, 460, 40, 40, 8)
    c.fill_stroke(P["orange"], width=5)
    for dx in (-12, 0, 12):
        c.ellipse(160 + dx, 440 - abs(dx) / 2, 9, 16)
        c.fill_stroke(P["green"], width=3)
    return c


@image("eating_bg2.png")
def eating_bg2():
    """The table edge in front, on a transparent picture of the background's size: the table top
    runs out past both sides and down to the bottom of the bleed; only its front edge is outlined."""
    c = backdrop()
    wood = (0.80, 0.52, 0.32)
    ground(c, [(c.x0 - 10, 760), (c.x1 + 10, 760)], wood, width=8)
    for x in range(-60, 768 + 60, 90):
        c.line([(x, 790), (x + 40, 790)], width=4, color=lighter(wood, 0.3))
    return c


# The wall monitor ("treatment_view_bg1_ecg.png", 230 × 170) hangs behind the wall at (566, 922), y up:
# its top-left corner is at MONITOR on the wall picture, y down. The trace scrolls from x 600 on the
# canvas 500 units to the left, between the monitor and the wall, so the wall draws the monitor's frame
# itself and is open only over the screen: the trace shows on the screen and nowhere else.
MONITOR = (566 - 115, 1024 - 922 - 85)
MONITOR_SCREEN = (24, 24, 182, 110)  # in the monitor picture


def monitor_frame(c, cut):
    """The monitor's case and heart lamp, drawn at MONITOR; with `cut`, its screen left open."""
    cr = c.cr
    cr.save()
    cr.translate(*MONITOR)
    c.rounded(8, 8, 214, 154, 22)
    c.fill_stroke((0.30, 0.35, 0.42), width=7)
    x, y, w, h = MONITOR_SCREEN
    c.rounded(x, y, w, h, 12)
    if cut:
        cr.set_operator(cairo.OPERATOR_CLEAR)
        cr.fill_preserve()
        cr.set_operator(cairo.OPERATOR_OVER)
        cr.set_source_rgba(*INK, 1)
        cr.set_line_width(4)
        cr.stroke()
    else:
        c.fill_stroke((0.05, 0.15, 0.10), width=4, gradient=False)
    c.heart(196, 146, 8)
    cr.restore()


@image("treatment_view_bg1.png")
def treatment_bg1():
    c = backdrop()
    room(c, (0.72, 0.88, 0.95), (0.80, 0.78, 0.90), 600)
    # The ceiling: the lamp hangs from it, 76 units above the design window (its top edge at y 1100).
    c.cr.rectangle(c.x0, c.y0, c.x1 - c.x0, -76 - c.y0)
    c.fill_stroke(P["white"], outline=False)
    c.line([(c.x0, -76), (c.x1, -76)], width=6)
    c.ellipse(352, -76, 40, 10)  # the lamp's ceiling rose
    c.fill_stroke(P["grey"], width=5)
    window(c, 40, 120, 200, 230)
    # The bed, its legs running down into the bleed.
    c.rounded(60, 470, 650, 330, 40)
    c.fill_stroke(P["white"], width=8)
    c.rounded(40, 430, 60, 700, 20)
    c.fill_stroke(P["blue"], width=7)
    c.rounded(670, 480, 60, 650, 20)
    c.fill_stroke(P["blue"], width=7)
    # The pillow the sleeping head lies on (the head, in layers scaled 0.8 about the middle, is seen
    # centred near (373, 628) for character 2 and (373, 648) for character 3, 250 units across with
    # its ears 350): wider than the ears, its top behind the middle of the head, down over the bed's
    # top edge under the chin.
    cr = c.cr
    x0, x1, y0, y1 = 168, 578, 1024 - 660, 1024 - 488
    cr.move_to(x0 + 30, y0 + 8)
    cr.curve_to((x0 + x1) / 2, y0 - 14, (x0 + x1) / 2, y0 - 14, x1 - 30, y0 + 8)
    cr.curve_to(x1 + 8, y0 + 20, x1 + 8, y1 - 20, x1 - 30, y1 - 8)
    cr.curve_to((x0 + x1) / 2, y1 + 12, (x0 + x1) / 2, y1 + 12, x0 + 30, y1 - 8)
    cr.curve_to(x0 - 8, y1 - 20, x0 - 8, y0 + 20, x0 + 30, y0 + 8)
    cr.close_path()
    c.fill_stroke(P["cream"], width=7)
    c.curve((x0 + 60, y1 - 30), (x0 + 140, y1 - 14), (x1 - 140, y1 - 14), (x1 - 60, y1 - 30), width=4,
            color=darker(P["cream"], 0.12))
    monitor_frame(c, cut=True)  # the monitor's screen, with its trace, shows through it
    return c


@image("treatment_view_bg2.png")
def treatment_bg2():
    """The blanket edge and the tool tray in front, on a transparent picture of the background's size;
    the blanket runs out past both sides and down into the bleed."""
    c = backdrop()
    blanket = (0.60, 0.80, 0.95)
    x0, x1 = c.x0 - 10, c.x1 + 10
    ground(c, [(x0, 880), (x1, 880)], blanket, width=8)
    c.rounded(10, 900, 748, 110, 30)
    c.fill_stroke(P["cream"], width=6)
    return c


@image("treatment_view_bg1_ecg.png")
def ecg_monitor():
    """The whole monitor; the wall in front shows its screen and draws the same case around it."""
    c = Canvas(230, 170)
    c.cr.translate(-MONITOR[0], -MONITOR[1])
    monitor_frame(c, cut=False)
    return c


@image("ecg.png")
def ecg_sensor():
    """A round electrode pad with its cable leaving upward: the picture keeps the monitor's size and
    its anchor (0.5, 0.85) is the electrode's centre, 85 % of the way up from the bottom, near the top
    of the tray picture, so nothing hangs below."""
    c = Canvas(230, 170)
    cx, cy = 115, 170 * 0.15 + 4
    # The cable, outlined so it shows on the blanket and the teddy: up from the pad and away to the
    # right, out through the top edge towards the monitor.
    cable = ((cx, cy), (cx + 6, 6), (cx + 40, 2), (cx + 80, -6))
    c.curve(*cable, width=13, color=INK)
    c.curve(*cable, width=7, color=(0.36, 0.42, 0.55))
    c.ellipse(cx, cy, 27, 24)  # the sticky pad (8/9 as tall as wide: the design scale stretches it)
    c.fill_stroke(P["white"], width=5)
    c.ellipse(cx, cy, 14, 12)  # the metal snap
    c.fill_stroke(P["grey"], width=4)
    return c


@image("ecg_line.png")
def ecg_line():
    c = Canvas(170, 80)
    pts, x = [], 0
    while x <= 170:
        phase = x % 60
        y = 40 if phase < 30 else (40 - 30 if phase < 36 else (40 + 22 if phase < 42 else 40))
        pts.append((x, y))
        x += 3
    c.line(pts, width=4, color=(0.35, 1.0, 0.45))
    return c


@image("main_sky_bg.png")
def main_sky():
    c = backdrop()
    sky(c)
    c.glow(640, 140, 150, (1, 0.95, 0.6), 0.7)
    return c


@image("main_bg.png")
def main_bg():
    """The hills in front of the sky, on a transparent picture of the background's size."""
    c = backdrop()
    # The far hills paler and bluer than the near ones, so where their outlines meet the near
    # hills read as in front rather than as two lines crossing on one green.
    hills(c, 720, (0.66, 0.86, 0.62), 50, 2.2, 0.4)
    hills(c, 800, P["green"], 35, 3.0, 1.3)
    for x, y in ((90, 860), (300, 900), (560, 870), (700, 930), (200, 1090), (480, 1060), (650, 1110)):
        for k in range(5):
            a = k * 2 * math.pi / 5
            c.ellipse(x + 10 * math.cos(a), y + 10 * math.sin(a), 8, 8)
            c.fill_stroke(P["pink"], width=2)
        c.ellipse(x, y, 6, 6)
        c.fill_stroke(P["yellow"], width=2)
    return c


@image("Bg_1.png", "Bg_2.png", "ShootFruitBg_1.png")
def minigame_bg(name):
    c = backdrop()
    if name == "ShootFruitBg_1.png":  # foreground scenery over a transparent sky
        # The archer's boots stand at y 760 over x 70…180 (his picture's foot at (128, 264) on the
        # canvas), above the rolling hills, so the hill rises there into a knoll under his feet; the
        # tree behind him stands on it.
        x0, _, x1, _ = edges(c)

        def top(x):
            knoll = 72 * math.exp(-(((x - 128) / 80) ** 4))
            return 860 - 30 * math.sin(0.2 + 2.5 * math.pi * x / 768) - knoll
        ground(c, [(x, top(x)) for x in range(int(x0) - 8, int(x1) + 9, 8)], P["green"])
        for x in (90, 660):
            c.rounded(x - 18, 600, 36, top(x) + 10 - 600, 14)
            c.fill_stroke(P["brown"], width=6)
            c.ellipse(x, 590, 90, 70)
            c.fill_stroke(darker(P["green"], 0.1), width=6)
        return c
    sky(c, (0.45, 0.75, 1.0), (0.85, 0.95, 1.0))
    c.glow(120, 130, 120, (1, 0.95, 0.5), 0.8)
    c.cloud(520, 180, 220, 80)
    c.cloud(240, 320, 160, 60)
    if name == "Bg_2.png":
        hills(c, 880, P["green"], 25, 2.0, 0.9)
    else:
        hills(c, 900, (0.55, 0.84, 0.40), 30, 2.0, 0.1)
    return c


@image("BackgroundPart1.png")
def background_part():
    """One tile of the fruit-collect sky column: 768 × 2048, placed every 2048 units up and every second
    one mirrored, so the tiles meet; the bleed (48 sideways, 128 above and below) mirrors the tile's
    own edge rows, so an overlapping neighbour shows just what the column shows there, and the bands
    below the first tile and beside the column are sky."""
    c = backdrop(768, 2048)
    g = cairo.LinearGradient(0, 0, 0, 2048)
    g.add_color_stop_rgb(0, 0.42, 0.72, 1.0)
    g.add_color_stop_rgb(1, 0.80, 0.93, 1.0)
    g.set_extend(cairo.EXTEND_REFLECT)
    c.cr.set_source(g)
    c.cr.rectangle(c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0)
    c.cr.fill()
    for y in (300, 900, 1500):
        c.cloud(200 + (y % 400), y, 200, 70, alpha=0.9)
    return c


# The flappy sky is a strip: each picture stands its width less 2 units after the last, so with the
# bleed the strip repeats every 862 units; the hills repeat at that period too, so neighbours meet.
FLYING_STEP = 768 + 2 * BLEED_X - 2


@image("Background_Flying.png")
def background_flying():
    c = backdrop()
    sky(c, (0.50, 0.78, 1.0), (0.88, 0.96, 1.0))
    c.cloud(200, 260, 220, 80)
    c.cloud(600, 420, 180, 70)
    hills(c, 930, (0.60, 0.86, 0.45), 30, 2.0, period=FLYING_STEP)
    return c


# The drawing scene shows its picture (the captured screen, or this one without a capture) in window
# points, and this picture also behind it, so the bands a 20:9 phone (60 points above and below) and
# a 3:4 tablet (20 beside) show round the 320 x 480 picture are drawn: the picture hangs on an easel
# of wood in the art room, its paper white where the capture is not there. One pixel a point, as the
# capture has it.
DRAWING_BLEED = (20, 60)


@image("Background_Drawing.png")
def background_drawing():
    bx, by = DRAWING_BLEED
    c = Canvas(320 + 2 * bx, 480 + 2 * by)
    cr = c.cr
    cr.translate(bx, by)  # window points from here on, y down: the picture spans 0..320 x 0..480
    ramp(c, lighter((0.98, 0.86, 0.62), 0.25), (0.98, 0.86, 0.62), -by, 480 + by)  # the wall
    cr.rectangle(-bx, -by, 320 + 2 * bx, 480 + 2 * by)
    cr.fill()
    for k in range(-1, 9):  # a garland of little flags above the easel
        x = k * 40 + 4
        c.polygon([(x, -52), (x + 40, -52), (x + 20, -24)])
        c.fill_stroke((P["red"], P["yellow"], P["teal"], P["pink"], P["purple"])[k % 5], width=2)
    c.line([(-bx, -52), (320 + bx, -52)], width=2.5)
    wood = (0.78, 0.52, 0.30)
    for x in (-14, 334):  # the easel's legs, down into the band below
        c.rounded(x - 7, -20, 14, 480 + by + 30, 5)
        c.fill_stroke(wood, width=2.5)
    c.rounded(-12, -14, 344, 508, 8)  # the frame round the picture
    c.fill_stroke(wood, width=2.5)
    c.cr.rectangle(0, 0, 320, 480)  # the paper
    c.cr.set_source_rgba(1, 1, 1, 1)
    c.cr.fill()
    c.rounded(-20, 484, 360, 16, 5)  # the easel's ledge, under the scene's panels
    c.fill_stroke(darker(wood, 0.1), width=2.5)
    for x, col in ((60, P["red"]), (92, P["blue"]), (124, P["green"]), (196, P["yellow"])):  # crayons on it
        c.rounded(x, 487, 26, 8, 3)
        c.fill_stroke(col, width=1.5)
    return c


# The level popup's backdrop is shown unscaled, in window points: 320 × 480 and the bands a 20:9 phone
# (60 points above and below) and a 3:4 tablet (20 points beside) show, so they darken too.
@image("LevelCompleted_DARKBG.png")
def dark_bg_small():
    return flat(320 + 2 * 20, 480 + 2 * 60, (0, 0, 0, 0.6))


@image("bg_dark.png")
def bg_dark():
    c = backdrop()
    c.cr.rectangle(c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0)
    c.cr.set_source_rgba(0, 0, 0, 0.55)
    c.cr.fill()
    return c


class OneColour:
    """A canvas drawn in one colour, saved with that colour in every pixel it covers and the
    canvas's alpha. (Cairo keeps colours times alpha, and its PNG writer divides them again, which
    scatters a faint glow over hundreds of colours a few levels apart: a picture twice as large to
    store, where a palette of one colour at each alpha holds it all.)"""

    def __init__(self, canvas, colour):
        self.canvas, self.colour = canvas, bytes(round(v * 255) for v in colour)

    def save(self, path):
        surface = self.canvas.surface
        surface.flush()
        w, h, stride = surface.get_width(), surface.get_height(), surface.get_stride()
        data = bytes(surface.get_data())
        # A pixel's bytes in memory are B, G, R, A (ARGB32 on a little-endian machine).
        assert sys.byteorder == "little"
        covered = bytes([0] + [255] * 255)  # an alpha to 255 where the pixel is drawn, else 0
        rows = bytearray()
        for y in range(h):
            alpha = data[y * stride + 3:y * stride + 4 * w:4]
            row = bytearray(4 * w)
            row[3::4] = alpha
            for k in range(3):  # the colour where drawn, 0 where clear (as cairo writes it)
                row[k::4] = alpha.translate(covered).translate(bytes(255) + self.colour[k:k + 1])
            rows += b"\0" + row

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
                    chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


@image("light_bg.png")
def light_bg():
    c = backdrop()
    glow = (1, 0.97, 0.75)
    c.glow(384, 300, 600, glow, 0.55)
    return OneColour(c, glow)


# The ambulance scene's panels: 1536 × 1024 each, centres 1536 apart, the first at x 798, and the
# layer moves 300 units left. The first panel's left edge (x 30) would leave the window's left edge and
# a tablet's band bare before the move, so every panel has 96 units of bleed sideways and 128 above
# and below. On the right the street panels bleed only road (the next panel's sky is transparent).
PANEL_BLEED_X = 96


@image("ambulance_sky1.png", "ambulance_sky2.png")
def ambulance_sky(name):
    c = backdrop(1536, 1024, PANEL_BLEED_X)
    sky(c)
    for x in ((200, 600, 1100) if name.endswith("1.png") else (350, 900, 1350)):
        c.cloud(x, 200 + (x % 3) * 60, 220, 80)
    return c


@image("ambulance_bg1.png", "ambulance_bg2.png")
def ambulance_bg(name):
    c = backdrop(1536, 1024, PANEL_BLEED_X)
    panel = 0 if name.endswith("1.png") else 1
    shift = 130 * panel
    colors = [P["orange"], P["blue"], P["pink"], P["yellow"], P["teal"], P["purple"]]
    for i, x in enumerate(range(40 + shift, 1536 - 200, 260)):
        h = 260 + (i * 53) % 140
        c.rounded(x, 660 - h, 200, h, 14)
        c.fill_stroke(colors[i % len(colors)], width=7)
        for wy in range(660 - h + 30, 620, 70):
            for wx in (x + 30, x + 120):
                c.rounded(wx, wy, 50, 40, 6)
                c.fill_stroke(P["sky"], width=4)
    # The street: filled to the bled edges, outlined only along its top.
    ground(c, [(c.x0 - 10, 660), (c.x1 + 10, 660)], (0.45, 0.45, 0.50))
    first = -((1536 * panel) % 160)  # lane marks every 160 units along the whole street
    for x in range(first - 160, 1536 + PANEL_BLEED_X, 160):
        c.rounded(x + 20, 840, 90, 16, 8)
        c.fill_stroke(P["white"], width=3)
    c.rounded(c.x0 - 20, 640, c.x1 - c.x0 + 40, 40, 10)  # the kerb, its ends off the picture
    c.fill_stroke(P["grey"], width=5)
    return c


def crab_claw(c, x, y, side):
    """A crab's pincer about its palm (x, y), opening up and outwards on its `side` (1 right, −1
    left): a round palm and two jaws, the upper one the bigger, open in a V."""
    cr = c.cr
    cr.save()
    cr.translate(x, y)
    cr.scale(side, 1)
    cr.rotate(math.radians(-48))
    cr.move_to(8, 4)  # the notch between the jaws
    cr.curve_to(24, -4, 40, -10, 58, -10)  # the upper jaw's inner edge to its tip
    cr.curve_to(54, -36, 28, -48, 0, -40)  # its back
    cr.curve_to(-32, -32, -44, 12, -22, 32)  # the palm's round
    cr.curve_to(-4, 44, 34, 40, 48, 24)  # the lower jaw's back to its tip
    cr.curve_to(36, 16, 22, 10, 8, 4)  # its inner edge
    cr.close_path()
    c.fill_stroke(P["orange"], width=6)
    c.shine(-10, -20, 15, 7)
    cr.restore()


@image("splash_mooncrab_portarit.png")
def splash():
    """The maker's card; the lower fifth stays clear for the play button laid over it. The night sky
    and its stars run on into the bleed."""
    c = backdrop()
    sky(c, (0.12, 0.15, 0.40), (0.35, 0.30, 0.65))
    for i in range(52):
        x, y = (i * 97) % 864 - BLEED_X, (i * 53) % 688 - BLEED_Y
        c.star(x, y, 6 + i % 5, color=(1, 1, 0.85))
    with c.squashed(250):  # the smiling moon
        c.ellipse(384, 250, 140, 140)
        c.fill_stroke((1.0, 0.93, 0.60), width=8)
        c.face_dots(384, 260, 120)
    with c.squashed(520):  # the crab: legs and claws' arms first, so the shell covers their roots
        for dx in (-1, 1):
            for k in range(3):
                c.line([(384 + dx * (40 + k * 26), 548), (384 + dx * (62 + k * 26), 574),
                        (384 + dx * (72 + k * 28), 612)], width=14)
                c.line([(384 + dx * (40 + k * 26), 548), (384 + dx * (62 + k * 26), 574),
                        (384 + dx * (72 + k * 28), 612)], width=6, color=darker(P["orange"], 0.1))
            arm = [(384 + dx * 80, 505), (384 + dx * 118, 492), (384 + dx * 134, 474)]
            c.line(arm, width=20)
            c.line(arm, width=10, color=P["orange"])
            crab_claw(c, 384 + dx * 150, 458, dx)
        c.ellipse(384, 520, 110, 64)
        c.fill_stroke(P["orange"], width=7)
        c.face_dots(384, 512, 64)
    c.text("mooncrab", 384, 700, 86, color=(1, 0.93, 0.6))
    return c


# The help screens: the game's hero in its game, how to play it as a gesture, a few words for the
# parent, and a start button. The title keeps clear of the home button the games draw over it (up
# to 190 units in from the left, 57…287 down), the card of the sides a 16:9 phone crops, and of
# the bottom bar flappy's score panel shows under it (from 859 down).
HELP = {"HelpScreen_FruitCollect.png": (1, "Grow and catch!", "Tilt to steer the flower", "tilt"),
        "HelpScreen_ShootFruit.png": (2, "Shoot the fruit!", "Pull the bow, let go", "drag"),
        "HelpScreen_BasketFruit.png": (3, "Fill the baskets!", "Tilt to catch, dodge bombs", "tilt"),
        "HelpScreen_FlappyFruit.png": (4, "Fly and collect!", "Tap to hop up", "tap")}


@image(*HELP)
def help_screen(name):
    game, title, hint, how = HELP[name]
    c = Canvas(768, 1024)
    cr = c.cr
    c.rounded(66, 110, 636, 735, 50)  # inside what a 16:9 phone shows (60…708), ending at 845
    c.fill_stroke(P["cream"], width=10)
    c.text(title, 440, 180, 60, color=P["orange"])
    x, y, side = 174, 236, 420  # the game's window
    scale = side / 200
    cr.save()
    c.rounded(x, y, side, side, 40)
    cr.clip()
    cr.translate(x, y)
    cr.scale(scale, scale)
    heroes.game_scene(c, game, 7 / scale)
    cr.restore()
    c.rounded(x, y, side, side, 40)
    cr.set_source_rgba(*INK, 1)
    cr.set_line_width(9)
    cr.stroke()
    heroes.gesture(c, how, 150, 712, 80, 6)
    c.text(hint, 444, 700, 34, color=P["blue"])  # 210…680: inside a 16:9 phone, clear of the gesture
    c.rounded(248, 742, 272, 72, 36)
    c.fill_stroke(P["green"], width=7)
    c.text("Tap to start!", 384, 778, 40, color=P["white"])
    return c


# --- title, buttons, panels ------------------------------------------------------------------------

def round_button(size, color, draw_icon):
    """A round button; squashed where it is shown with the design scale (see kit.SQUASH)."""
    c = Canvas(size, size)
    r = size / 2 - 6
    with c.squashed(size / 2):
        c.ellipse(size / 2, size / 2 + 3, r, r)
        c.fill_stroke(darker(color, 0.3), width=6)
        c.ellipse(size / 2, size / 2 - 2, r - 2, r - 4)
        c.fill_stroke(color, width=5)
        c.shine(size * 0.38, size * 0.3, r * 0.35, r * 0.18)
        draw_icon(c, size / 2, size / 2, r * 0.55)
    return c


def icon_play(c, x, y, r):
    c.polygon([(x - r * 0.5, y - r * 0.75), (x + r * 0.85, y), (x - r * 0.5, y + r * 0.75)])
    c.fill_stroke(P["white"], width=5, gradient=False)


def icon_gear(c, x, y, r):
    for k in range(8):
        a = k * math.pi / 4
        c.rounded(x + r * 0.8 * math.cos(a) - r * 0.2, y + r * 0.8 * math.sin(a) - r * 0.2, r * 0.4, r * 0.4, r * 0.1)
        c.fill_stroke(P["white"], width=3, gradient=False)
    c.ellipse(x, y, r * 0.75, r * 0.75)
    c.fill_stroke(P["white"], width=4, gradient=False)
    c.ellipse(x, y, r * 0.3, r * 0.3)
    c.fill_stroke(P["grey"], width=3, gradient=False)


def icon_home(c, x, y, r):
    c.polygon([(x - r, y), (x, y - r), (x + r, y)])
    c.fill_stroke(P["white"], width=4, gradient=False)
    c.rounded(x - r * 0.7, y - r * 0.05, r * 1.4, r * 0.9, 4)
    c.fill_stroke(P["white"], width=4, gradient=False)
    c.rounded(x - r * 0.2, y + r * 0.3, r * 0.4, r * 0.55, 3)
    c.fill_stroke(P["brown"], width=3, gradient=False)


def icon_speaker(on):
    def draw(c, x, y, r):
        c.polygon([(x - r, y - r * 0.35), (x - r * 0.45, y - r * 0.35), (x + r * 0.1, y - r * 0.85),
                   (x + r * 0.1, y + r * 0.85), (x - r * 0.45, y + r * 0.35), (x - r, y + r * 0.35)])
        c.fill_stroke(P["white"], width=4, gradient=False)
        if on:
            for k in (0.45, 0.8):
                c.cr.arc(x + r * 0.1, y, r * k, -0.8, 0.8)
                c.cr.set_source_rgba(1, 1, 1, 1)
                c.cr.set_line_width(r * 0.16)
                c.cr.stroke()
        else:
            c.line([(x + r * 0.35, y - r * 0.4), (x + r * 0.95, y + r * 0.4)], width=r * 0.18, color=P["white"])
            c.line([(x + r * 0.95, y - r * 0.4), (x + r * 0.35, y + r * 0.4)], width=r * 0.18, color=P["white"])
    return draw


def icon_cross(c, x, y, r):
    c.line([(x - r * 0.6, y - r * 0.6), (x + r * 0.6, y + r * 0.6)], width=r * 0.35, color=P["white"])
    c.line([(x + r * 0.6, y - r * 0.6), (x - r * 0.6, y + r * 0.6)], width=r * 0.35, color=P["white"])


def icon_replay(c, x, y, r):
    c.cr.arc(x, y, r * 0.7, 0.6, 2 * math.pi - 0.2)
    c.cr.set_source_rgba(1, 1, 1, 1)
    c.cr.set_line_width(r * 0.3)
    c.cr.stroke()
    c.polygon([(x + r * 0.95, y - r * 0.5), (x + r * 0.35, y - r * 0.5), (x + r * 0.75, y + r * 0.1)])
    c.fill_stroke(P["white"], width=3, gradient=False)


IMAGES["play_portrait.png"] = lambda: round_button(260, P["green"], icon_play)
IMAGES["setting.png"] = lambda: round_button(130, P["blue"], icon_gear)
IMAGES["setting_setting.png"] = lambda: round_button(110, P["blue"], icon_gear)
IMAGES["setting_home.png"] = lambda: round_button(110, P["orange"], icon_home)
IMAGES["setting_soundon.png"] = lambda: round_button(110, P["green"], icon_speaker(True))
IMAGES["setting_soundoff.png"] = lambda: round_button(110, P["grey"], icon_speaker(False))
IMAGES["soundon.png"] = lambda: sound_switch(True)
IMAGES["soundoff.png"] = lambda: sound_switch(False)
IMAGES["close.png"] = lambda: round_button(112, P["red"], icon_cross)  # at least 104: a child's touch target
IMAGES["Home_More.png"] = lambda: round_button(110, P["orange"], icon_home)
IMAGES["LevelCompleted_home.png"] = lambda: round_button(130, P["orange"], icon_home)
IMAGES["LevelCompleted_REPLAY.png"] = lambda: round_button(130, P["blue"], icon_replay)
IMAGES["LevelCompleted_NEXT.png"] = lambda: round_button(130, P["green"], icon_play)


def sound_switch(on):
    """The settings popup's one control, at (385, 500) with the design scale: a plate nearly as wide
    as the card ("pad.png" shows 158…610 across and its header ends at 741 up), from 185 to 585
    across and 320 to 680 up, so it ends under the close button (from 777 up) and above the card's
    garland. On it the speaker in a round badge and the word "Sound", and a wide switch: green with
    its knob at the right and "ON" for sound on, grey with the knob at the left and "OFF" for off."""
    c = Canvas(400, 360)
    c.rounded(6, 6, 388, 348, 52)
    c.fill_stroke(lighter(P["sky"], 0.6), width=6)
    track = P["green"] if on else P["grey"]
    with c.squashed(108):
        c.ellipse(104, 108, 66, 66)
        c.fill_stroke(darker(track, 0.3), width=6)
        c.ellipse(104, 104, 63, 62)
        c.fill_stroke(track, width=5)
        c.shine(84, 74, 22, 10)
        icon_speaker(on)(c, 104, 104, 38)
    c.text("Sound", 272, 108, 62, color=P["white"])
    c.rounded(30, 204, 340, 126, 63)
    c.fill_stroke(darker(track, 0.25), width=6)
    c.rounded(38, 210, 324, 108, 54)
    c.fill_stroke(track, outline=False)
    knob = 305 if on else 95
    with c.squashed(264):
        c.ellipse(knob, 264, 54, 54)
        c.fill_stroke(P["white"], width=6)
        c.shine(knob - 16, 242, 20, 9, alpha=0.8)
    c.text("ON" if on else "OFF", 160 if on else 242, 264, 58, color=P["white"] if on else darker(P["grey"], 0.5),
           outline=on)
    return c


@image("title.png")
def title():
    c = Canvas(500, 210)
    c.rounded(16, 24, 468, 160, 50)
    c.fill_stroke(P["cream"], width=8)
    c.text("Sniffle Clinic", 250, 104, 72, color=P["red"])
    cr = c.cr  # a plaster across the corner
    cr.save()
    cr.translate(420, 48)
    cr.rotate(0.6)
    c.rounded(-56, -18, 112, 36, 16)
    c.fill_stroke((1.0, 0.82, 0.65), width=4)
    c.rounded(-16, -13, 32, 26, 6)
    c.fill_stroke((0.95, 0.70, 0.55), width=3)
    cr.restore()
    return c


@image("MINI-GAMES.png")
def mini_games_button():
    """A round badge the gear's size, placed at (646, 879): 116 units across, so at the menu's
    scale it ends 25 window points inside the right edge and stays whole where a 16:9 screen
    crops the sides. A fruit and a star say "games" to a child who cannot read the word."""
    c = Canvas(116, 116)
    c.ellipse(58, 58, 52, 52)
    c.fill_stroke(P["purple"], width=6)
    c.shine(44, 32, 24, 9)
    c.fruit("apple", 44, 52, 19)
    c.star(76, 44, 15)
    c.text("GAMES", 58, 88, 21, color=P["white"])
    return c


@image("pad.png")
def pad():
    """The popup's card, shared by the settings popup (one sound button at its middle) and the
    mini-games popup (four tiles, 2 × 2, across 190…580 and 310…680 units). Shown at the mean
    scale about (384, 512), a pixel here is 1.0625 units across and 0.944 up, so the card is drawn
    as narrow as the tiles allow, 25 units beside them: the settings popup shows a card, not a
    wall. Its header carries the game's name and, at its right end, the close button (centred on
    (493, 23) here); a garland of fruit along the foot, below the tiles, dresses both popups."""
    c = Canvas(620, 720)
    c.rounded(97, 12, 426, 676, 56)
    c.fill_stroke(P["cream"], width=10)
    c.rounded(117, 34, 386, 84, 40)
    c.fill_stroke(P["orange"], width=6)
    c.text("Sniffle Clinic", 282, 77, 44)  # left of the close button
    c.cr.arc(310, 340, 300, math.radians(57), math.radians(123))  # the garland's string
    c.cr.set_source_rgba(*darker(P["green"], 0.2), 1)
    c.cr.set_line_width(5)
    c.cr.stroke()
    for k, kind in enumerate(("apple", "orange", "pear", "lemon", "plum")):
        a = math.radians(57 + 66 * (k + 0.5) / 5)
        c.fruit(kind, 310 + 300 * math.cos(a), 340 + 300 * math.sin(a) + 16, 17)
    for x in (150, 470):
        c.heart(x, 630, 13, color=P["pink"])
    return c


@image("minigame_1.png", "minigame_2.png", "minigame_3.png", "minigame_4.png")
def minigame_tile(name):
    """The game's hero in its game, in a frame of the game's colour; the frames stand 10 units in
    from the picture's edges, so the four tiles, 210 across and 190 up from each other, keep a gap."""
    k = int(name[9])
    c = Canvas(200, 200)
    cr = c.cr
    colors = {1: P["green"], 2: P["orange"], 3: P["blue"], 4: P["pink"]}
    c.rounded(10, 10, 180, 180, 36)
    c.fill_stroke(colors[k], width=7)
    inner = 150
    cr.save()
    c.rounded(25, 25, inner, inner, 24)
    cr.clip()
    cr.translate(25, 25)
    cr.scale(inner / 200, inner / 200)
    heroes.game_scene(c, k, 4.5 * 200 / inner)
    cr.restore()
    c.rounded(25, 25, inner, inner, 24)
    cr.set_source_rgba(*INK, 1)
    cr.set_line_width(5)
    cr.stroke()
    c.shine(60, 20, 28, 5, alpha=0.4)
    return c


@image("Mainpanel.png", "panel_down.png")
def drawing_panel(name):
    c = Canvas(768, 130 if name == "Mainpanel.png" else 150)
    c.rounded(6, 6, 756, c.h - 12, 40)
    c.fill_stroke(P["blue"] if name == "Mainpanel.png" else P["orange"], width=8)
    return c


@image("Mainpanel_1_paint.png", "Mainpanel_2_paint.png", "Mainpanel_3_paint.png", "Mainpanel_4_paint.png",
       "Mainpanel_5_paint.png")
def panel_tab(name):
    """The drawing's five tabs lie in a row at the design scale, 35 canvas units apart: five of
    98 units and their gaps make 630, inside the 648 a 16:9 phone shows, so the pencils tab and the
    clear tab are whole; the tab fills the picture across, so a finger on what is drawn takes it."""
    k = int(name[10])
    c = Canvas(98, 98)
    with c.squashed(49):  # shown 9/8 taller: square on the screen
        c.rounded(3, 3, 92, 92, 24)
        c.fill_stroke(P["cream"], width=6)
        if k == 1:  # pencils
            for i, col in enumerate((P["red"], P["blue"], P["green"])):
                c.rounded(24 + i * 18, 19, 14, 60, 6)
                c.fill_stroke(col, width=3)
        elif k == 2:  # brushes
            c.rounded(42, 14, 14, 50, 6)
            c.fill_stroke(P["brown"], width=3)
            c.ellipse(49, 72, 16, 18)
            c.fill_stroke(P["purple"], width=3)
        elif k == 3:
            c.star(49, 49, 32)
        elif k == 4:
            c.heart(49, 52, 28)
        else:  # clear: a red cross with the kit's outline (a white one hardly showed on cream)
            for width, colour in ((17, INK), (10, P["red"])):
                c.line([(29, 29), (69, 69)], width=width, color=colour)
                c.line([(69, 29), (29, 69)], width=width, color=colour)
    return c


@image("LevelCompleted_BG.png")
def level_completed_bg():
    """Centred on the window; the scene writes "Level completed" or "Level Failed" at 735 units up,
    77 below the picture's top edge (it is 600 tall), so the bar is centred there."""
    c = Canvas(620, 600)
    c.rounded(10, 10, 600, 580, 60)
    c.fill_stroke(P["cream"], width=10)
    # The bar the red words sit on: white inside an orange frame, as red on the orange showed at a
    # contrast of 1.8 to 1 and on white it shows at 4 to 1.
    c.rounded(50, 28, 520, 98, 46)
    c.fill_stroke(P["orange"], width=7)
    c.rounded(62, 40, 496, 74, 34)
    c.fill_stroke(P["white"], width=4, gradient=False, ink=darker(P["orange"], 0.25))
    # A place for each star, where the scene shows the stars it gives (each a little smaller than its
    # star, so a star shown hides it): a level won with no star (the clock run out) or failed still
    # shows the three places, not an empty card.
    socket = darker(P["cream"], 0.12)
    for x, y in LEVEL_STAR_PLACES:
        c.star_path(x, y, 58, 58 * 0.48)
        c.fill_stroke(socket, width=5, gradient=False, ink=darker(P["cream"], 0.3))
    return c  # the words are the scene's label


# The stars' centres in the card's pixels: the card is centred on (384, 512) of the 768 x 1024 canvas,
# the stars at (384, 570), (227, 516) and (535, 516), each drawn 3 below its picture's centre.
LEVEL_STAR_PLACES = [(x - 384 + 310, 512 - y + 300 + 3) for x, y in ((384, 570), (227, 516), (535, 516))]


@image("LevelCompleted_STAR.png")
def level_star():
    c = Canvas(150, 150)
    c.star(75, 78, 68)
    return c


@image("ScorePanel.png", "PROGRESSBAR_PANEL.png", "Progress_TIMER.png")
def hud_panel(name):
    # The score panel's three labels sit at 1/6.5, 1/2.9 and 1/1.1 of its width in a fixed 45-unit font:
    # 600 units leave room for "Best :: ", a best of three digits and a score of three digits.
    sizes = {"ScorePanel.png": (600, 110), "PROGRESSBAR_PANEL.png": (420, 90), "Progress_TIMER.png": (220, 90)}
    w, h = sizes[name]
    c = Canvas(w, h)
    # The progress panel lies at 259 and the timer at 599 across, so their pictures span 49…469 and
    # 489…709 on the canvas, past the 60…708 a 16:9 phone shows: their bars are drawn in from those
    # ends (the progress bar from 65, the timer to 700), round the fill (from 125) and the time (to 692).
    left, right = {"PROGRESSBAR_PANEL.png": (16, 6), "Progress_TIMER.png": (6, 9)}.get(name, (6, 6))
    c.rounded(left, 6, w - left - right, h - 12, h / 2 - 6)
    # A deep blue, so the games' white and yellow numbers read on it (on cream they hardly did).
    c.fill_stroke(darker(P["blue"], 0.25), width=6)
    if name == "Progress_TIMER.png":
        c.ellipse(45, h / 2, 26, 26)
        c.fill_stroke(P["white"], width=5)
        c.line([(45, h / 2), (45, h / 2 - 16)], width=4)
        c.line([(45, h / 2), (57, h / 2)], width=4)
    return c


@image("PROGRESSBAR.png")
def progress_bar():
    c = Canvas(330, 40)
    c.rounded(2, 4, 326, 32, 16)
    c.fill_stroke(P["green"], width=4)
    return c


@image("Progress_BASKET.png")
def progress_basket():
    c = Canvas(70, 60)  # its left edge at 56 on the canvas: drawn from 68, inside a 16:9 phone
    c.rounded(14, 22, 50, 32, 10)
    c.fill_stroke(P["brown"], width=4)
    c.fruit("apple", 39, 20, 14)
    return c


# --- characters --------------------------------------------------------------------------------------

for n in (2, 3):
    IMAGES[f"Char{n}_Face.png"] = (lambda n=n: ch.face(n))
    IMAGES[f"Char{n}_Hair.png"] = (lambda n=n: ch.hair(n))
    IMAGES[f"Char{n}_Nose.png"] = (lambda n=n: ch.nose(n))
    IMAGES[f"Char{n}_Eye_White_Part_L.png"] = (lambda n=n: ch.eye_white(n, "L"))
    IMAGES[f"Char{n}_Eye_White_Part_R.png"] = (lambda n=n: ch.eye_white(n, "R"))
    IMAGES[f"Char{n}_Eyeball_l.png"] = (lambda n=n: ch.eyeball(n, "l"))
    IMAGES[f"Char{n}_Eyeball_r.png"] = (lambda n=n: ch.eyeball(n, "r"))
    IMAGES[f"character{n}_left_ear1.png"] = (lambda n=n: ch.ear(n, "L"))
    IMAGES[f"character{n}_right_ear1.png"] = (lambda n=n: ch.ear(n, "R"))
    IMAGES[f"character{n}_body.png"] = (lambda n=n: ch.body(n))
    IMAGES[f"main_character{n}.png"] = (lambda n=n: ch.body(n))
    for f in range(1, 17):
        IMAGES[f"Char{n}_EyeClose{f}_L.png"] = (lambda n=n, f=f: ch.eyelid(n, "L", f))
        IMAGES[f"Char{n}_EyeClose{f}_R.png"] = (lambda n=n, f=f: ch.eyelid(n, "R", f))
    for f in range(5, 18):
        IMAGES[f"Char{n}_Lips{f}.png"] = (lambda n=n, f=f: ch.lips(n, f))
    for f in (1, 2):
        IMAGES[f"main_char{n}_{f}.png"] = (lambda n=n, f=f: ch.full_character(n, 260, 520, f, cue=True))
    IMAGES[f"c{n}_pain_img.png"] = (lambda n=n: pain_picture(n))
    IMAGES[f"char{n}_sleeping_body.png"] = (lambda n=n: sleeping_body(n))
    IMAGES[f"char{n}_sleeping_toy.png"] = (lambda: ch.teddy(150, 150))
    IMAGES[f"character{n}_shadow.png"] = (lambda: shadow())
    IMAGES[f"name{n}.png"] = (lambda n=n: name_plate(n))
IMAGES["character3_body _toy.png"] = lambda: ch.teddy(150, 150)


def pain_picture(n):
    c = Canvas(520, 440)
    c.rounded(10, 10, 500, 420, 50)
    c.fill_stroke(P["cream"], width=8)
    person = ch.full_character(n, 200, 400, mood="hurt", arms="tummy")
    c.cr.set_source_surface(person.surface, 40, 20)
    c.cr.paint()
    for k in range(3):
        c.line([(300 + k * 40, 150), (320 + k * 40, 120)], width=8, color=P["red"])
    c.text("Ouch!", 380, 260, 64, color=P["red"])
    return c


# The child in the treatment bed. The rig places "char%d_sleeping_body.png" centred on the body point
# (405, 274) for character 2 and (360, 295) for character 3, in the same breathing layers as the head,
# whose face is centred on (370, 657) and (370, 682): so the neck lies 35 px left of the picture's
# middle for character 2 and 10 px right of it for character 3, and the chin 231 and 235 units
# above the body point. The picture is tall enough for the neck to run up well under the chin (the
# head moves a little towards the finger) and for the blanket to run down under the tray.
# The antiseptic patch (scene point (485, 410) / (485, 434), outside the 0.8-scaled layers) lies
# 140 units right of the neck and 120 / 115 below the chin: on the right upper arm, which lies on
# the blanket; both arms come out from under it to hold the teddy (its point is the body point).
SLEEPER = (520, 560)
SLEEPER_AT = {2: ((405, 274), (370, 505), (405, 274)), 3: ((360, 295), (370, 530), (359, 292))}  # body, chin, toy


def sleeping_body(n):
    c = Canvas(*SLEEPER)
    (bx, by), (fx, fy), (toy_x, toy_y) = SLEEPER_AT[n]
    w, h = SLEEPER

    def pixel(x, y):  # a design point of the layer, in the picture's pixels
        return x - bx + w / 2, h / 2 - (y - by)
    nx, cy = pixel(fx, fy)  # the neck's middle, the chin
    tx, ty = pixel(toy_x, toy_y)  # the teddy's middle
    skin, shirt = ch.SKIN, ch.SHIRT[n]
    blanket = (0.60, 0.80, 0.95)
    cr = c.cr
    c.rounded(nx - 32, -20, 64, cy + 60, 24)  # the neck, from under the chin
    c.fill_stroke(skin, width=6)
    c.rounded(nx - 122, cy + 26, 244, 150, 64)  # shoulders and chest in pyjamas
    c.fill_stroke(shirt, width=7)
    c.cr.move_to(nx - 30, cy + 28)  # the collar
    c.cr.curve_to(nx - 20, cy + 56, nx + 20, cy + 56, nx + 30, cy + 28)
    c.fill_stroke(lighter(shirt, 0.35), width=5)
    # The blanket from the chest down, with the sheet folded back over its edge.
    top = cy + 92
    cr.move_to(8, h + 10)
    cr.line_to(8, top + 30)
    cr.curve_to(8, top + 6, 24, top, 48, top)
    cr.curve_to(180, top - 10, 340, top + 10, w - 48, top)
    cr.curve_to(w - 24, top, w - 8, top + 6, w - 8, top + 30)
    cr.line_to(w - 8, h + 10)
    cr.close_path()
    c.fill_stroke(blanket, width=8)
    for x in range(70, w - 40, 80):
        c.line([(x, top + 50), (x + 30, h)], width=4, color=lighter(blanket, 0.4))
    cr.move_to(14, top + 26)
    cr.curve_to(14, top + 8, 28, top + 4, 48, top + 4)
    cr.curve_to(180, top - 6, 340, top + 14, w - 48, top + 4)
    cr.curve_to(w - 28, top + 4, w - 14, top + 8, w - 14, top + 26)
    cr.curve_to(340, top + 40, 180, top + 20, 14, top + 26)
    cr.close_path()
    c.fill_stroke(P["white"], width=5)
    # The arms over the blanket: short sleeves, the upper arms down the sides, the forearms in to
    # the teddy. The right upper arm carries the patch's spot.
    for side in (-1, 1):
        shoulder = (nx + side * 100, cy + 58)
        sleeve = (nx + side * 124, cy + 90)
        elbow = (nx + side * 162, cy + 168)
        hand = (tx + side * 60, ty + 26)
        for width, color in ((52, INK), (40, skin)):
            c.line([sleeve, elbow, hand], width=width, color=color)
        for width, color in ((56, INK), (44, shirt)):
            c.line([shoulder, sleeve], width=width, color=color)
        c.ellipse(*hand, 24, 20)
        c.fill_stroke(skin, width=5)
    return c


def shadow():
    c = Canvas(240, 60)
    c.ellipse(120, 30, 110, 24)
    c.cr.set_source_rgba(0, 0, 0, 0.25)
    c.cr.fill()
    return c


def name_plate(n):
    c = Canvas(220, 80)
    c.rounded(6, 6, 208, 68, 30)
    c.fill_stroke(P["pink"] if n == 2 else P["teal"], width=6)
    c.text("Emma" if n == 2 else "Alena", 110, 40, 44, color=P["white"])
    return c
