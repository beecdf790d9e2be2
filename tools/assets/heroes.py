"""The mini-games' heroes, each drawn once as vector art in its game picture's own pixels, so the
game, its tile in the main menu's popup and its help screen show the same child: the child on the
flower seat (fruit collect), the archer (shoot the fruit), the child with two baskets (basket
fruit) and the flying child (flappy fruit). Every function draws into a Canvas at the current
transform; `ow` is the outline width, so a caller drawing a hero small can keep the outlines as
thick on screen as the rest of its picture's."""
import math

import cairo

from kit import INK, PALETTE as P, darker

SKIN = P["skin"]
CHEEK = (1.0, 0.55, 0.55)
RED_LIP = (0.85, 0.32, 0.35)


def limb(c, points, width, color, ow):
    """An arm, a leg or a sleeve: a thick rounded stroke with an outline round it."""
    cr = c.cr
    cr.save()
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_join(cairo.LINE_JOIN_ROUND)
    c.line(points, width=width + 2 * ow, color=INK)
    c.line(points, width=width, color=color)
    cr.restore()


def blob(c, x, y, rx, ry, color, ow, gradient=True):
    c.ellipse(x, y, rx, ry)
    c.fill_stroke(color, width=ow, gradient=gradient)


def face(c, cx, cy, r, ow, look=0.0, mood="happy"):
    """Eyes with a shine, rosy cheeks and a smile on a head of radius r; `look` turns the face
    towards the right (0 front, 1 in profile)."""
    dx = r * 0.32 * look
    cr = c.cr
    for side in (-1, 1):
        ex = cx + dx + side * r * 0.34 * (1 - 0.25 * look)
        c.ellipse(ex, cy + r * 0.02, r * 0.12, r * 0.16)
        cr.set_source_rgba(*INK, 1)
        cr.fill()
        c.shine(ex - r * 0.04, cy - r * 0.05, r * 0.045, r * 0.05, alpha=0.95)
        c.ellipse(ex - side * r * 0.02 + dx * 0.1, cy + r * 0.34, r * 0.17, r * 0.1)
        cr.set_source_rgba(*CHEEK, 0.5)
        cr.fill()
    mx = cx + dx
    if mood == "open":  # a happy open mouth
        cr.move_to(mx - r * 0.26, cy + r * 0.36)
        cr.curve_to(mx - r * 0.2, cy + r * 0.7, mx + r * 0.2, cy + r * 0.7, mx + r * 0.26, cy + r * 0.36)
        cr.close_path()
        c.fill_stroke((0.55, 0.15, 0.2), width=ow * 0.7, ink=INK, gradient=False)
    else:
        c.curve((mx - r * 0.22, cy + r * 0.4), (mx - r * 0.1, cy + r * 0.56), (mx + r * 0.1, cy + r * 0.56),
                (mx + r * 0.22, cy + r * 0.4), width=ow * 0.8, color=INK)


def head(c, cx, cy, r, hair, style, ow, look=0.0, mood="happy"):
    """A big round head with hair: "fringe" (short, a fringe of curls), "bun" (a high bun),
    "cap" (an archer's pointed cap with a feather over short hair) or "tuft" (a spiky tuft).
    Squashed to show round where the picture is shown with the design scale."""
    cr = c.cr
    with c.squashed(cy):
        if style == "bun":
            blob(c, cx - r * 0.05, cy - r * 1.05, r * 0.42, r * 0.36, hair, ow)
            c.rounded(cx - r * 0.3, cy - r * 0.8, r * 0.5, r * 0.16, r * 0.06)
            c.fill_stroke(P["pink"], width=ow * 0.7)
        blob(c, cx, cy, r, r * 0.96, SKIN, ow)
        # the hair over the top of the head, clipped to it, with its hairline of curls
        cr.save()
        c.ellipse(cx, cy, r, r * 0.96)
        cr.clip()
        line = cy - r * (0.25 if style == "cap" else 0.35)
        cr.move_to(cx - r * 1.1, cy + r * 0.1)
        curls = 4 if style != "tuft" else 5
        for k in range(curls):
            x0 = cx - r + 2 * r * k / curls
            x1 = cx - r + 2 * r * (k + 1) / curls
            cr.curve_to(x0, line - r * 0.05, x0 + (x1 - x0) * 0.5, line + r * 0.22, x1, line - r * 0.02)
        cr.line_to(cx + r * 1.1, cy + r * 0.1)
        cr.line_to(cx + r * 1.1, cy - r * 1.2)
        cr.line_to(cx - r * 1.1, cy - r * 1.2)
        cr.close_path()
        cr.set_source_rgba(*hair, 1)
        cr.fill()
        c.shine(cx - r * 0.35, cy - r * 0.72, r * 0.28, r * 0.09, alpha=0.3)
        cr.restore()
        c.ellipse(cx, cy, r, r * 0.96)
        cr.set_source_rgba(*INK, 1)
        cr.set_line_width(ow)
        cr.stroke()
        if style == "tuft":
            cr.move_to(cx - r * 0.25, cy - r * 0.9)
            cr.curve_to(cx - r * 0.2, cy - r * 1.35, cx + r * 0.15, cy - r * 1.4, cx + r * 0.3, cy - r * 1.25)
            cr.curve_to(cx + r * 0.1, cy - r * 1.2, cx + r * 0.1, cy - r * 1.05, cx + r * 0.2, cy - r * 0.92)
            cr.close_path()
            c.fill_stroke(hair, width=ow)
        if style == "cap":
            # a pointed green cap, its brim across the forehead, its tip falling back
            cr.move_to(cx - r * 1.02, cy - r * 0.22)
            cr.curve_to(cx - r * 1.1, cy - r * 1.1, cx - r * 0.2, cy - r * 1.35, cx + r * 0.5, cy - r * 1.05)
            cr.line_to(cx + r * 1.05, cy - r * 0.3)
            cr.curve_to(cx + r * 0.3, cy - r * 0.48, cx - r * 0.4, cy - r * 0.5, cx - r * 1.02, cy - r * 0.22)
            cr.close_path()
            c.fill_stroke(darker(P["green"], 0.15), width=ow)
            cr.move_to(cx - r * 0.75, cy - r * 0.5)  # the feather, lying back along the cap
            cr.curve_to(cx - r * 1.1, cy - r * 0.7, cx - r * 1.2, cy - r * 1.05, cx - r * 0.95, cy - r * 1.25)
            cr.curve_to(cx - r * 0.8, cy - r * 1.05, cx - r * 0.55, cy - r * 0.95, cx - r * 0.35, cy - r * 0.85)
            cr.close_path()
            c.fill_stroke(P["red"], width=ow * 0.8)  # the feather
            c.line([(cx - r * 0.62, cy - r * 0.65), (cx - r * 0.88, cy - r * 1.12)], width=ow * 0.5)
        face(c, cx, cy + r * 0.12, r, ow, look, mood)


# --- the archer: "Shoot_Character1_body.png" (200 × 260) and its arm "Shoot_Character1_hand.png" --
#
# The game puts the body's centre at (128, 390) and the arm's anchor (0.75, 0.25) at (125, 410), so
# in the body picture the arm turns about (97, 110): the archer's front shoulder. The arm picture
# (200 × 200) turns clockwise by 55° less the aim, so the arm is drawn pointing 55° above the
# horizontal as the child sees it: 52° in the picture's own pixels, which the design scale shows
# 9/8 taller. Its pivot (150, 150) leaves 50 pixels to the right and below, which sets the bow's size.
#
# The aim runs from 0° to 80°, so the fist (28 pixels out along the arm) sweeps an arc from level
# with the shoulder to nearly straight above it. The head sits high and a little back, over a short
# neck, with its mouth above the top of that arc: at the steepest aim the fist is still 8 pixels
# under the smile's line, and the bow's upper limb passes below the chin.

ARCHER_SHIRT = P["green"]
ARCHER_HAIR = (0.55, 0.33, 0.18)
SHOULDER = (97, 110)
ARCHER_HEAD = (77, 44, 37)  # its centre and radius in the body's picture
ARM_PIVOT = (150, 150)
ARM_ANGLE = math.atan(math.tan(math.radians(55)) / (9 / 8))


def archer_body(c, ow=6):
    """The archer standing side-on, facing right, a quiver of arrows on the back."""
    sx, sy = SHOULDER
    # the quiver behind the back, its arrows' feathers over the shoulder
    cr = c.cr
    cr.save()
    cr.translate(82, 170)  # the quiver keeps right of x 40, the head and boots of x 33: inside the 16:9 window (x 32)
    cr.rotate(-0.2)
    for k, col in enumerate((P["red"], P["yellow"], P["blue"])):
        x = -12 + k * 12
        c.line([(x, 10), (x - 2, -74)], width=4, color=P["brown"])
        c.polygon([(x - 2, -74), (x - 11, -90), (x - 4, -58)])
        c.fill_stroke(col, width=ow * 0.5)
        c.polygon([(x - 2, -74), (x + 7, -90), (x, -58)])
        c.fill_stroke(col, width=ow * 0.5)
    c.rounded(-24, -60, 48, 110, 16)
    c.fill_stroke(darker(P["brown"], 0.05), width=ow)
    c.line([(-24, -38), (24, -38)], width=ow * 0.7, color=darker(P["brown"], 0.4))
    cr.restore()
    c.line([(70, 112), (118, 196)], width=ow * 1.2, color=darker(P["brown"], 0.4))  # the quiver's strap
    # legs, striding a little, with boots
    limb(c, [(80, 196), (66, 238)], 26, darker(P["brown"], 0.2), ow)
    limb(c, [(104, 196), (120, 238)], 26, darker(P["brown"], 0.2), ow)
    blob(c, 62, 244, 22, 12, darker(P["brown"], 0.45), ow)
    blob(c, 128, 244, 22, 12, darker(P["brown"], 0.45), ow)
    hx, hy, hr = ARCHER_HEAD
    limb(c, [(hx + 4, hy + hr * 0.6), (sx - 10, 100)], 20, SKIN, ow)  # the neck
    # the tunic, its shoulders rounded up to the arm's pivot, with a belt
    cr.move_to(sx - 38, 104)
    cr.curve_to(sx - 50, 150, sx - 40, 195, sx - 44, 212)
    cr.line_to(sx + 28, 212)
    cr.curve_to(sx + 24, 180, sx + 26, 140, sx + 16, 100)
    cr.curve_to(sx + 8, 88, sx - 28, 86, sx - 38, 104)
    cr.close_path()
    c.fill_stroke(ARCHER_SHIRT, width=ow)
    c.line([(sx - 36, 168), (sx + 24, 168)], width=8, color=darker(P["brown"], 0.3))
    c.rounded(sx - 8, 160, 16, 16, 3)
    c.fill_stroke(P["yellow"], width=ow * 0.5)
    c.line([(70, 112), (118, 196)], width=ow * 1.2, color=darker(P["brown"], 0.4))
    head(c, hx, hy, hr, ARCHER_HAIR, "cap", ow, look=0.6)


def archer_arm(c, loaded=True, ow=6):
    """The bow arm from the shoulder, the bow across its fist and, loaded, an arrow drawn back
    with the string to the other hand; after the shot the string is straight and the hand open."""
    px, py = ARM_PIVOT
    ux, uy = math.cos(ARM_ANGLE), -math.sin(ARM_ANGLE)  # along the arm (the picture's y is down)
    vx, vy = uy, -ux  # across it, towards the bow's upper limb

    def at(s, t):
        return (px + s * ux + t * vx, py + s * uy + t * vy)
    fist, limb_len, bend = 28, 32, 14  # the bow's lower limb stays inside the picture's right edge
    upper, lower = at(fist - bend, limb_len), at(fist - bend, -limb_len)
    nock = at(-14, 0) if loaded else at(fist - bend + 2, 0)
    # the bow: two curved limbs bulging forward of the fist
    cr = c.cr
    for width, col in ((9 + 2 * ow, INK), (9, P["red"])):
        cr.move_to(*upper)
        cr.curve_to(*at(fist + 6, limb_len * 0.6), *at(fist + 8, limb_len * 0.2), *at(fist + 4, 0))
        cr.curve_to(*at(fist + 8, -limb_len * 0.2), *at(fist + 6, -limb_len * 0.6), *lower)
        cr.set_source_rgba(*col, 1)
        cr.set_line_width(width)
        cr.set_line_cap(cairo.LINE_CAP_ROUND)
        cr.stroke()
    for t in (limb_len * 0.55, -limb_len * 0.55):  # yellow bands on the limbs
        c.line([at(fist + 3, t + 4), at(fist + 4, t - 4)], width=12, color=P["yellow"])
    c.line([upper, nock, lower], width=3, color=P["white"])  # the string
    if loaded:
        tip = at(fist + 30, 0)
        c.line([nock, tip], width=4 + ow, color=INK)
        c.line([nock, tip], width=4, color=P["brown"])
        c.polygon([at(fist + 40, 0), at(fist + 26, 8), at(fist + 26, -8)])
        c.fill_stroke(P["grey"], width=ow * 0.5)
        for t in (7, -7):  # its feathers at the string
            c.polygon([nock, at(-4, t), at(4, 0)])
            c.fill_stroke(P["yellow"], width=ow * 0.4)
    # the arm, sleeve and fist
    limb(c, [(px, py), at(fist - 8, 0)], 22, ARCHER_SHIRT, ow)
    blob(c, *at(fist - 4, 0), 12, 12, SKIN, ow)
    blob(c, *nock, 11, 11, SKIN, ow)  # the drawing hand, at the string


# --- the flying child: "Character_2.png" (150 × 180), shown at 0.8 with the design scale ----------
#
# The game tests the hit box "Intersection.png" (100 × 90, centred on the picture) against logs and
# bees, so the body fills the middle of the picture; the wings spread behind it, up to the left.

FLYER_SHIRT = P["teal"]


def wing(c, root, lift, length, color, ow, feathers=3):
    """A cartoon wing from its root on the back, reaching back and up: a round leading edge and
    a scalloped trailing edge of feathers; `lift` turns it up (radians)."""
    cr = c.cr
    cr.save()
    cr.translate(*root)
    cr.rotate(lift)
    L = length
    tip = (-L, -0.5 * L)
    cr.move_to(0, 0)
    cr.curve_to(-0.05 * L, -0.75 * L, -0.7 * L, -0.95 * L, *tip)
    dx, dy = -tip[0], -tip[1]
    norm = math.hypot(dx, dy)
    nx, ny = -dy / norm, dx / norm  # outward, below the trailing edge
    ends = []
    for k in range(1, feathers + 1):
        t0, t1 = (k - 1) / feathers, k / feathers
        a = (tip[0] + dx * t0, tip[1] + dy * t0)
        b = (tip[0] + dx * t1, tip[1] + dy * t1)
        bulge = L * 0.22 * (1 - 0.25 * k / feathers)
        cr.curve_to(a[0] + nx * bulge, a[1] + ny * bulge, b[0] + nx * bulge, b[1] + ny * bulge, *b)
        ends.append(b)
    cr.close_path()
    c.fill_stroke(color, width=ow, gradient=False)
    for b in ends[:-1]:  # the feathers' lines, into the wing
        c.line([b, (b[0] + 0.18 * L, b[1] - 0.2 * L)], width=ow * 0.5, color=darker(color, 0.3))
    cr.restore()


def flyer(c, ow=6):
    """The flying child: leaning into the flight to the right, an arm out in front, legs trailing,
    white wings on the back."""
    wing(c, (64, 102), 0.7, 66, (0.80, 0.89, 1.0), ow)  # the far wing, lifted
    limb(c, [(60, 130), (38, 150), (22, 156)], 20, P["blue"], ow)  # legs trailing behind
    limb(c, [(70, 138), (54, 162), (36, 170)], 20, P["blue"], ow)
    blob(c, 16, 156, 12, 9, P["red"], ow)
    blob(c, 30, 170, 12, 9, P["red"], ow)
    cr = c.cr
    cr.move_to(52, 100)  # the body, leaning forward
    cr.curve_to(44, 122, 52, 142, 70, 146)
    cr.curve_to(90, 150, 106, 132, 108, 112)
    cr.curve_to(100, 96, 72, 88, 52, 100)
    cr.close_path()
    c.fill_stroke(FLYER_SHIRT, width=ow)
    c.star(82, 122, 10, color=P["yellow"])
    limb(c, [(98, 108), (118, 112), (134, 98)], 16, FLYER_SHIRT, ow)  # the arm reaching forward
    blob(c, 136, 96, 10, 10, SKIN, ow)
    wing(c, (60, 108), 0.2, 70, P["white"], ow)  # the near wing
    head(c, 94, 60, 40, P["blonde"], "bun", ow, look=0.55, mood="open")


# --- the child on the flower seat: "Character1.png" (150 × 180) behind "Character_Basket.png" ---------
#
# The seat puts the child's centre 22 units below the seat's top edge and the basket (170 × 80)
# across its middle, so the basket's rim crosses the child's picture 79 pixels down: the head and
# shoulders show above it, the arms reach down to the hands ("Character_Hand.png") on the rim.

COLLECTOR_SHIRT = P["pink"]


def collector(c, ow=6):
    limb(c, [(48, 92), (40, 110), (62, 120)], 16, COLLECTOR_SHIRT, ow)
    limb(c, [(102, 92), (110, 110), (88, 120)], 16, COLLECTOR_SHIRT, ow)
    c.rounded(40, 78, 70, 90, 30)
    c.fill_stroke(COLLECTOR_SHIRT, width=ow)
    head(c, 75, 42, 40, P["darkhair"], "fringe", ow, mood="open")


# --- the child with two baskets: "Basket_character.png" (300 × 360) ------------------------------

BASKET_SHIRT = P["orange"]


def basket(c, cx, top, w, h, ow=5):
    """A woven basket whose opening's centre is (cx, top)."""
    cr = c.cr
    cr.move_to(cx - w / 2, top)
    cr.line_to(cx + w / 2, top)
    cr.line_to(cx + w * 0.36, top + h)
    cr.line_to(cx - w * 0.36, top + h)
    cr.close_path()
    c.fill_stroke(P["brown"], width=ow)
    for k in range(1, 4):
        y = top + h * k / 4
        c.line([(cx - w * (0.5 - 0.14 * k / 4), y), (cx + w * (0.5 - 0.14 * k / 4), y)], width=ow * 0.6,
               color=darker(P["brown"], 0.3))
    c.ellipse(cx, top, w / 2, h * 0.16)
    c.fill_stroke(darker(P["brown"], 0.35), width=ow * 0.8, gradient=False)


def basket_child(c, ow=5):
    """The child holds a basket up in each hand; the baskets' openings are where the game's catch
    zones follow the child (60 and 50 canvas units left and right of its centre, 40 above, at the
    0.8 scale it is shown at)."""
    for shoulder, elbow, hand in (((120, 276), (86, 250), (80, 200)), ((180, 276), (214, 250), (212, 200))):
        limb(c, [shoulder, elbow, hand], 22, BASKET_SHIRT, ow)
        blob(c, *hand, 15, 14, SKIN, ow)
    limb(c, [(132, 340), (128, 354)], 22, P["blue"], ow)
    limb(c, [(168, 340), (172, 354)], 22, P["blue"], ow)
    c.rounded(100, 262, 100, 86, 34)  # body
    c.fill_stroke(BASKET_SHIRT, width=ow)
    head(c, 150, 222, 54, P["darkhair"], "tuft", ow, mood="open")
    for cx in (75, 212):
        basket(c, cx, 130, 96, 64, ow)


# --- the flower seat -------------------------------------------------------------------------------

def flower_seat(c, ow=5):
    """"FlowerSeat.png" (220 × 130): pink petals round a yellow heart the child sits in."""
    for k in range(6):
        a = math.pi + k * math.pi / 5
        blob(c, 110 + 80 * math.cos(a), 90 + 45 * math.sin(a), 34, 24, P["pink"], ow * 0.8)
    blob(c, 110, 92, 70, 26, P["yellow"], ow)


def seat_basket(c, ow=6):
    """"Character_Basket.png" (170 × 80): the basket the child on the flower holds its fruit in."""
    c.rounded(8, 10, 154, 62, 24)
    c.fill_stroke(P["brown"], width=ow)
    for x in range(30, 150, 28):
        c.line([(x, 16), (x, 66)], width=ow * 0.5, color=darker(P["brown"], 0.3))


def seat_hand(c, ow=4):
    """"Character_Hand.png" (60 × 60): the child's two hands holding the basket's rim."""
    for x in (17, 43):
        c.rounded(x - 12, 18, 24, 26, 11)
        c.fill_stroke(SKIN, width=ow)
        for k in (-4, 4):
            c.line([(x + k, 34), (x + k, 42)], width=ow * 0.5, color=darker(SKIN, 0.35))


def place(c, x, y, scale, draw, size, rotation=0.0, anchor=(0.5, 0.5)):
    """Draws a game picture's vector art (`draw`, in its `size` pixels) with its anchor at (x, y),
    scaled and turned clockwise by `rotation` degrees, as the game places the picture."""
    cr = c.cr
    cr.save()
    cr.translate(x, y)
    cr.rotate(math.radians(rotation))
    cr.scale(scale, scale)
    cr.translate(-anchor[0] * size[0], -(1 - anchor[1]) * size[1])
    draw(c)
    cr.restore()


def collector_on_seat(c, x, y, scale, ow=6):
    """The child on its flower as fruit collect assembles it: the seat's centre at (x, y)."""
    def seat(c):
        o = ow / scale
        flower_seat(c, o)
        place(c, 110, 130 - 130 / 1.2, 1, lambda c: collector(c, o), (150, 180))
        place(c, 110, 130 - 130 / 1.65, 1, lambda c: seat_basket(c, o), (170, 80))
        place(c, 110, 130 - 130 / 1.3, 1, lambda c: seat_hand(c, o * 0.7), (60, 60))
    place(c, x, y, scale, seat, (220, 130))


def archer(c, x, y, scale, aim=30.0, loaded=True, ow=6):
    """The archer as shoot the fruit assembles it, the body's centre at (x, y), aiming `aim`
    degrees above the horizontal."""
    def both(c):
        o = ow / scale
        archer_body(c, o)
        place(c, SHOULDER[0], SHOULDER[1], 1, lambda c: archer_arm(c, loaded, o), (200, 200), 55 - aim,
              (0.75, 0.25))
    place(c, x, y, scale, both, (200, 260))


def sky_window(c, x, y, w, h, r, top, bottom, ow):
    """A rounded window onto a game's sky, for the tiles and help screens."""
    c.rounded(x, y, w, h, r)
    c.vertical_gradient(top, bottom, y, y + h)
    c.cr.fill_preserve()
    c.cr.set_source_rgba(*INK, 1)
    c.cr.set_line_width(ow)
    c.cr.stroke()




# --- each game in one picture: the tiles of the main menu's popup and the help screens ------------
#
# A game's scene is drawn in a 200 × 200 frame (a tile's own pixels); a help screen draws the same
# scene larger. `ow` is the outline width in frame units.

def log(c, x, y0, y1, w, ow):
    """A flappy log from y0 to y1, w wide."""
    c.rounded(x - w / 2, y0, w, y1 - y0, w * 0.35)
    c.fill_stroke(P["brown"], width=ow)
    for k in range(1, 4):
        y = y0 + (y1 - y0) * k / 4
        c.curve((x - w * 0.3, y), (x - w * 0.1, y - w * 0.15), (x + w * 0.1, y + w * 0.15), (x + w * 0.3, y),
                width=ow * 0.6, color=darker(P["brown"], 0.3))


def flying_arrow(c, tail, tip, ow):
    (x0, y0), (x1, y1) = tail, tip
    length = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / length, (y1 - y0) / length
    c.line([tail, (x1 - ux * 6, y1 - uy * 6)], width=3 + 2 * ow, color=INK)
    c.line([tail, (x1 - ux * 6, y1 - uy * 6)], width=3, color=P["brown"])
    c.polygon([tip, (x1 - ux * 12 - uy * 6, y1 - uy * 12 + ux * 6), (x1 - ux * 12 + uy * 6, y1 - uy * 12 - ux * 6)])
    c.fill_stroke(P["grey"], width=ow * 0.7)
    for side in (-1, 1):
        c.polygon([(x0 + ux * 2, y0 + uy * 2), (x0 - ux * 6 + side * uy * 7, y0 - uy * 6 - side * ux * 7),
                   (x0 + ux * 10, y0 + uy * 10)])
        c.fill_stroke(P["yellow"], width=ow * 0.5)


def motion(c, points, ow):
    """Dashed speed lines along a path."""
    cr = c.cr
    cr.save()
    cr.set_dash([ow * 2.2, ow * 2.2])
    c.cr.move_to(*points[0])
    for p in points[1:]:
        c.cr.line_to(*p)
    cr.set_source_rgba(1, 1, 1, 0.9)
    cr.set_line_width(ow * 0.9)
    cr.stroke()
    cr.restore()


def game_scene(c, game, ow):
    """Game 1 fruit collect, 2 shoot the fruit, 3 basket fruit, 4 flappy fruit, in the 200 × 200
    frame; the caller clips it."""
    cr = c.cr
    skies = {1: ((0.45, 0.74, 1.0), (0.80, 0.93, 1.0)), 2: ((0.45, 0.75, 1.0), (0.85, 0.95, 1.0)),
             3: ((0.45, 0.75, 1.0), (0.85, 0.95, 1.0)), 4: ((0.50, 0.78, 1.0), (0.88, 0.96, 1.0))}
    top, bottom = skies[game]
    c.vertical_gradient(top, bottom, 0, 200)
    cr.rectangle(-10, -10, 220, 220)
    cr.fill()
    if game == 1:  # the child on the flower, the stem growing below, fruit on the leaves
        c.glow(168, 30, 40, (1, 0.95, 0.5), 0.8)
        cr.move_to(100, 212)
        cr.curve_to(70, 180, 130, 150, 100, 118)
        cr.set_source_rgba(*darker(P["green"], 0.15), 1)
        cr.set_line_width(12)
        cr.stroke()
        for x, y, flip, kind in ((30, 170, 1, "apple"), (170, 52, -1, "orange")):
            cr.save()
            cr.translate(x, y)
            cr.scale(flip * 0.22, 0.22)
            cr.translate(-210, -65)
            cr.move_to(10, 70)
            cr.curve_to(120, -10, 320, 0, 410, 60)
            cr.curve_to(320, 130, 120, 140, 10, 70)
            cr.close_path()
            c.fill_stroke(P["green"], width=ow / 0.22)
            cr.restore()
            c.fruit(kind, x + flip * 28, y + 26, 15)
        collector_on_seat(c, 100, 112, 0.6, ow)
        c.fruit("pear", 150, 40, 14)
    elif game == 2:  # the archer aiming up at a fruit, an arrow on its way
        c.glow(160, 36, 40, (1, 0.95, 0.5), 0.8)
        cr.move_to(-10, 175)
        cr.curve_to(60, 160, 140, 190, 210, 170)
        cr.line_to(210, 210)
        cr.line_to(-10, 210)
        cr.close_path()
        c.fill_stroke(P["green"], width=ow)
        archer(c, 62, 122, 0.56, aim=35, loaded=True, ow=ow)
        motion(c, [(104, 78), (124, 62)], ow)
        flying_arrow(c, (126, 62), (158, 40), ow)
        c.fruit("apple", 168, 34, 16)
        for a in range(0, 360, 60):  # the hit
            r = math.radians(a)
            c.line([(168 + 22 * math.cos(r), 34 + 22 * math.sin(r)), (168 + 30 * math.cos(r), 34 + 30 * math.sin(r))],
                   width=ow * 0.8, color=P["yellow"])
    elif game == 3:  # the child holding both baskets up under falling fruit
        cr.move_to(-10, 170)
        cr.curve_to(60, 150, 140, 180, 210, 160)
        cr.line_to(210, 210)
        cr.line_to(-10, 210)
        cr.close_path()
        c.fill_stroke((0.55, 0.84, 0.40), width=ow)
        place(c, 100, 124, 0.5, lambda c: basket_child(c, ow / 0.5), (300, 360))
        c.fruit("lemon", 67, 42, 14)  # each basket its own fruit, as the game has it
        c.fruit("plum", 128, 24, 14)
        motion(c, [(67, 10), (67, 22)], ow)
        motion(c, [(128, -6), (128, 4)], ow)
    else:  # the winged child flying between two logs to a fruit
        for x, y in ((40, 170), (176, 150)):
            c.cloud(x, y, 70, 26)
        log(c, 150, -20, 62, 34, ow)
        log(c, 150, 138, 220, 34, ow)
        c.fruit("peach", 150, 102, 15)
        motion(c, [(10, 150), (30, 128), (46, 112)], ow)
        place(c, 80, 100, 0.62, lambda c: flyer(c, ow / 0.62), (150, 180))


def gesture(c, kind, x, y, s, ow):
    """How a game is played, for a child who cannot read: "tilt" (a phone rocking), "drag" (a
    finger pulling back and letting go) or "tap" (a finger tapping)."""
    cr = c.cr
    if kind == "tilt":  # the phone rocking under a two-headed arrow
        cr.arc(x, y + s * 0.5, s * 0.95, math.radians(-150), math.radians(-30))
        cr.set_source_rgba(*P["orange"], 1)
        cr.set_line_width(ow * 1.4)
        cr.stroke()
        for side in (-1, 1):
            a = math.radians(-90 + side * 60)
            ax, ay = x + s * 0.95 * math.cos(a), y + s * 0.5 + s * 0.95 * math.sin(a)
            tx, ty = -math.sin(a) * side, math.cos(a) * side  # along the arc, outward
            nx, ny = math.cos(a), math.sin(a)
            c.polygon([(ax + tx * s * 0.22, ay + ty * s * 0.22), (ax + nx * s * 0.14, ay + ny * s * 0.14),
                       (ax - nx * s * 0.14, ay - ny * s * 0.14)])
            c.fill_stroke(P["orange"], width=ow * 0.6)
        cr.save()
        cr.translate(x, y + s * 0.25)
        cr.rotate(-0.25)
        c.rounded(-s * 0.3, -s * 0.5, s * 0.6, s * 1.0, s * 0.12)
        c.fill_stroke((0.30, 0.35, 0.42), width=ow)
        c.rounded(-s * 0.22, -s * 0.38, s * 0.44, s * 0.72, s * 0.05)
        c.fill_stroke(P["sky"], width=ow * 0.5, gradient=False)
        cr.restore()
        return
    # a finger: a rounded index finger over a fist
    if kind == "tap":
        for k in (0.35, 0.55):
            c.ellipse(x, y - s * 0.55, s * k, s * k * 0.5)
            cr.set_source_rgba(*P["orange"], 1)
            cr.set_line_width(ow)
            cr.stroke()
    else:
        motion_path = [(x + s * 0.8, y - s * 0.7), (x + s * 0.2, y - s * 0.1)]
        cr.move_to(*motion_path[0])
        cr.line_to(*motion_path[1])
        cr.set_source_rgba(*P["orange"], 1)
        cr.set_line_width(ow * 1.4)
        cr.stroke()
        c.polygon([(x + s * 0.1, y - s * 0.0), (x + s * 0.36, y - s * 0.12), (x + s * 0.22, y - s * 0.34)])
        c.fill_stroke(P["orange"], width=ow * 0.6)
    c.rounded(x - s * 0.12, y - s * 0.55, s * 0.24, s * 0.6, s * 0.12)
    c.fill_stroke(SKIN, width=ow)
    c.rounded(x - s * 0.3, y - s * 0.05, s * 0.58, s * 0.5, s * 0.2)
    c.fill_stroke(SKIN, width=ow)
    c.line([(x - s * 0.12, y + s * 0.1), (x + s * 0.18, y + s * 0.1)], width=ow * 0.6, color=darker(SKIN, 0.35))
