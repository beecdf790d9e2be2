"""The two children as puppets of separate parts (character 2 "Emma", short dark hair and a fringe;
character 3 "Alena", a high bun). Sizes and registration points follow the rest positions the
feeding scene puts the parts at, so the parts meet when the rig assembles them."""
import math

import cairo

from kit import Canvas, PALETTE, INK, lighter, darker

HAIR = {2: PALETTE["darkhair"], 3: PALETTE["blonde"]}
SHIRT = {2: PALETTE["pink"], 3: PALETTE["teal"]}
EYES = {2: (0.35, 0.22, 0.12), 3: (0.20, 0.45, 0.75)}
SKIN = PALETTE["skin"]


# Where each child's hairline runs across the face picture (its lower edge, the fringe's curls), so
# the hair-coloured crown follows it: the hair's rest point is 4 units above the face's for
# character 2 and 138 units below it for character 3, their pictures 14 and 20 units apart across.
HAIRLINE = {
    2: [(6, 234), (26, 164), (76, 124), (116, 154), (146, 124), (186, 124), (216, 154), (246, 124),
        (306, 164), (326, 234)],
    3: [(2, 192), (35, 112), (110, 87), (160, 94), (210, 87), (285, 112), (318, 192)],
}
FACE_SQUASH_AT = 292  # the face is squashed about its chin, which stays above the neck


def face(n):
    """The head. Its crown is hair-coloured under the hair picture: the expressions slide the hair
    down (by up to 20 units at a time), and what shows above it must still read as hair, not a bare
    scalp. The crown's edge runs 26 units above the hairline, so it stays hidden when the hair lifts
    and, when the hair slides down, shows as more hair with the hairline's own curls."""
    c = Canvas(330, 330)
    cr = c.cr
    with c.squashed(FACE_SQUASH_AT):
        c.ellipse(165, 168, 155, 152)
        c.fill_stroke(SKIN, width=7)
    cr.save()
    with c.squashed(FACE_SQUASH_AT):
        c.ellipse(165, 168, 155, 152)
    cr.clip()
    line = [(x, y - 26) for x, y in HAIRLINE[n]]
    cr.move_to(-20, line[0][1])
    for (x0, y0), (x1, y1) in zip(line, line[1:]):
        cr.curve_to(x0 + (x1 - x0) / 2, y0, x0 + (x1 - x0) / 2, y1, x1, y1)
    cr.line_to(350, line[-1][1])
    cr.line_to(350, -10)
    cr.line_to(-20, -10)
    cr.close_path()
    cr.set_source_rgba(*HAIR[n], 1)
    cr.fill()
    cr.restore()
    with c.squashed(FACE_SQUASH_AT):
        c.ellipse(165, 168, 155, 152)
        cr.set_source_rgba(*INK, 1)
        cr.set_line_width(7)
        cr.stroke()
        for x in (78, 252):  # rosy cheeks
            c.ellipse(x, 222, 30, 20)
            cr.set_source_rgba(1.0, 0.55, 0.55, 0.45)
            cr.fill()
    return c


def ear(n, side):
    c = Canvas(70, 110)
    c.ellipse(35, 55, 30, 48)
    c.fill_stroke(SKIN, width=6)
    c.ellipse(35, 57, 14, 26)
    c.cr.set_source_rgba(*darker(SKIN, 0.12), 1)
    c.cr.fill()
    return c


def eye_white(n, side):
    c = Canvas(80, 90)
    c.ellipse(40, 45, 35, 40)
    c.fill_stroke(PALETTE["white"], width=5, gradient=False)
    return c


def eyeball(n, side):
    c = Canvas(40, 45)
    with c.squashed(22.5):
        c.ellipse(20, 22.5, 17, 19)
        c.fill_stroke(EYES[n], width=3)
        c.ellipse(20, 23, 8, 9)
        c.cr.set_source_rgba(0.05, 0.05, 0.08, 1)
        c.cr.fill()
        c.shine(14, 15, 5, 5, alpha=0.9)
    return c


# The eye white is shown at the mean scale, the eyelid with the design scale: in the eyelid's
# pixels the white shows 17/16 as wide and, with the squash, 17/16 · 8/9 as tall as drawn.
WHITE_IN_LID = 17 / 16


def eyelid(n, side, frame):
    """Frame 1 open … 10 closed … 16 a squint; 2 nearly open. The lid is skin clipped to the eye
    white as the child sees it (its outline included), with one lash line on its edge: the white
    keeps its own outline, drawn once, and a closed eye is the face's skin with a lash line."""
    closure = {1: 0.0, 2: 0.08, 3: 0.2, 4: 0.33, 5: 0.46, 6: 0.58, 7: 0.7, 8: 0.8, 9: 0.9, 10: 1.0,
               11: 0.85, 12: 0.7, 13: 0.55, 14: 0.45, 15: 0.5, 16: 0.62}[frame]
    c = Canvas(90, 100)
    if closure == 0:
        return c
    # The eyelids rest 6 units above the eye whites and 2 right of the left one, 4 left of the right.
    cx, cy = (43 if side == "L" else 49), 56
    rx, ry = (35 + 3.5) * WHITE_IN_LID, (40 + 3.5) * WHITE_IN_LID
    cr = c.cr
    with c.squashed(cy):
        cr.save()
        c.ellipse(cx, cy, rx, ry)
        cr.clip()
        edge = cy - ry + 2 * ry * closure
        cr.rectangle(0, -20, 90, edge + 20)
        cr.set_source_rgba(*darker(SKIN, 0.04), 1)
        cr.fill()
        if frame >= 14:  # squints also lift the lower lid
            cr.rectangle(0, cy + ry * (1.2 - closure), 90, 200)
            cr.fill()
        cr.restore()
        if closure >= 0.95:  # closed: one lash line, curved like a sleeping eye
            c.curve((cx - rx * 0.8, cy - 2), (cx - rx * 0.4, cy + 16), (cx + rx * 0.4, cy + 16),
                    (cx + rx * 0.8, cy - 2), width=6)
        else:  # the lid's edge across the white
            y = min(edge, cy + ry - 6)
            half = math.sqrt(max(0.0, 1 - ((y - cy) / ry) ** 2)) * rx - 3
            c.line([(cx - half, y), (cx + half, y)], width=5)
    return c


def nose(n):
    c = Canvas(40, 35)
    c.ellipse(20, 18, 14, 11)
    c.fill_stroke(darker(SKIN, 0.1), width=4)
    c.shine(16, 14, 4, 3)
    return c


def lips(n, frame):
    """Frames 5–6 sad, 7–10 tired/yawn, 11 confused, 12–13 hit/ouch, 14 neutral smile, 15–17 laugh.
    The mouth keeps to the frame's lower 60 %: its top 40 % lies under the nose. The laugh opens
    into a round mouth at 17, the frame a spoon or glass comes to (picking one up makes the child
    laugh), so a bite and a sip go into an open mouth."""
    c = Canvas(110, 60)
    red = (0.85, 0.32, 0.35)
    mouth = (0.45, 0.12, 0.15)
    cr = c.cr
    if frame in (5, 6):  # sad: frown
        d = 10 if frame == 5 else 15
        c.curve((28, 52), (42, 52 - d), (68, 52 - d), (82, 52), width=7, color=red)
    elif frame in (7, 8, 9, 10):  # yawn: an open oval that grows
        r = {7: 7, 8: 10, 9: 13, 10: 15}[frame]
        c.ellipse(55, 58 - r - 2, r * 1.3, r)
        c.fill_stroke(mouth, width=5, ink=red)
    elif frame == 11:  # confused: a wiggle
        c.curve((24, 44), (42, 32), (62, 54), (86, 40), width=7, color=red)
    elif frame in (12, 13):  # ouch: teeth clenched
        c.rounded(26, 32, 58, 20 if frame == 12 else 24, 10)
        c.fill_stroke(PALETTE["white"], width=5, ink=red, gradient=False)
        c.line([(31, 42 if frame == 12 else 44), (79, 42 if frame == 12 else 44)], width=3, color=red)
    elif frame == 14:  # neutral smile
        c.curve((28, 38), (42, 52), (68, 52), (82, 38), width=7, color=red)
    elif frame in (15, 16):  # happy laugh: an open smile, bigger each frame
        depth = {15: 22, 16: 27}[frame]
        cr.move_to(24, 30)
        cr.curve_to(36, 30 + depth, 74, 30 + depth, 86, 30)
        cr.close_path()
        c.fill_stroke(mouth, width=5, ink=red)
        cr.move_to(38, 31)
        cr.line_to(72, 31)
        cr.line_to(68, 37)
        cr.line_to(42, 37)
        cr.close_path()
        cr.set_source_rgba(1, 1, 1, 1)
        cr.fill()
    else:  # 17: wide open and round, ready for the spoon
        c.ellipse(55, 43, 19, 14)
        c.fill_stroke(mouth, width=5, ink=red)
        c.ellipse(55, 51, 10, 5)
        cr.set_source_rgba(0.93, 0.45, 0.50, 1)  # the tongue
        cr.fill()
    return c


def hair(n):
    """Character 3's hair rests 100 units higher than character 2's: its picture is taller and
    reaches as far down the forehead."""
    c = Canvas(360, 250 if n == 2 else 350)
    col = HAIR[n]
    cr = c.cr
    if n == 2:  # short dark hair with a fringe
        cr.move_to(20, 230)
        cr.curve_to(0, 90, 90, 20, 180, 22)
        cr.curve_to(270, 20, 360, 90, 340, 230)
        cr.curve_to(320, 160, 260, 120, 230, 150)
        cr.curve_to(200, 120, 160, 120, 130, 150)
        cr.curve_to(100, 120, 40, 150, 20, 230)
        cr.close_path()
        c.fill_stroke(col, width=7)
        c.shine(130, 60, 40, 14, alpha=0.25)
    else:  # a high bun
        c.ellipse(180, 50, 62, 46)
        c.fill_stroke(col, width=7)
        cr.move_to(22, 330)
        cr.curve_to(0, 160, 90, 100, 180, 102)
        cr.curve_to(270, 100, 360, 160, 338, 330)
        cr.curve_to(305, 250, 230, 225, 180, 232)
        cr.curve_to(130, 225, 55, 250, 22, 330)
        cr.close_path()
        c.fill_stroke(col, width=7)
        c.rounded(150, 88, 60, 18, 8)
        c.fill_stroke(PALETTE["pink"], width=4)
        c.shine(140, 140, 40, 12, alpha=0.3)
    return c


def body(n, w=400, h=420, arms="down"):
    """Standing body, the neck at the top centre reaching up under the chin; the arms hang down, or
    (arms="tummy") bend in so both hands hold the tummy."""
    c = Canvas(w, h + 40 * h / 420)
    sx, sy = w / 400, h / 420
    c.cr.translate(0, 40 * sy)
    c.rounded(170 * sx, -40 * sy, 60 * sx, 100 * sy, 20 * sx)  # neck
    c.fill_stroke(SKIN, width=6)
    # The shirt's shoulders rise to just under the chin at the scenes' rest points, so only a short
    # neck shows between head and body.
    c.rounded(70 * sx, -5 * sy, 260 * sx, 305 * sy, 90 * sx)  # shirt
    c.fill_stroke(SHIRT[n], width=7)
    if arms == "tummy":
        c.heart(200 * sx, 150 * sy, 28 * sx, color=PALETTE["white"])
        cr = c.cr
        cr.set_line_cap(cairo.LINE_CAP_ROUND)
        cr.set_line_join(cairo.LINE_JOIN_ROUND)
        for shoulder, elbow, hand in (((70, 50), (58, 185), (172, 186)), ((330, 50), (342, 185), (228, 194))):
            points = [(x * sx, y * sy) for x, y in (shoulder, elbow, hand)]
            c.line(points, width=56 * sx, color=INK)
            c.line(points, width=44 * sx, color=SHIRT[n])
        for x, y in ((176, 184), (224, 194)):
            c.ellipse(x * sx, y * sy, 30 * sx, 24 * sy)
            c.fill_stroke(SKIN, width=5)
    else:
        for x in (40, 310):  # arms, from the shoulders
            c.rounded(x * sx, 25 * sy, 50 * sx, 190 * sy, 25 * sx)
            c.fill_stroke(SHIRT[n], width=6)
            c.ellipse((x + 25) * sx, 225 * sy, 26 * sx, 24 * sy)
            c.fill_stroke(SKIN, width=5)
    for x in (130, 220):  # legs
        c.rounded(x * sx, 280 * sy, 52 * sx, 110 * sy, 20 * sx)
        c.fill_stroke(PALETTE["blue"], width=6)
        c.ellipse((x + 26) * sx, 395 * sy, 38 * sx, 20 * sy)
        c.fill_stroke(PALETTE["red"], width=5)
    if arms != "tummy":
        c.heart(200 * sx, 150 * sy, 28 * sx, color=PALETTE["white"])
    return c


def teddy(w, h):
    c = Canvas(w, h)
    s = min(w, h) / 150
    bear = PALETTE["brown"]
    for dx in (-38, 38):
        c.ellipse(w / 2 + dx * s, 28 * s, 18 * s, 18 * s)
        c.fill_stroke(bear, width=4)
    c.ellipse(w / 2, 50 * s, 40 * s, 36 * s)
    c.fill_stroke(bear, width=5)
    c.ellipse(w / 2, 108 * s, 48 * s, 40 * s)
    c.fill_stroke(bear, width=5)
    c.ellipse(w / 2, 60 * s, 16 * s, 11 * s)
    c.fill_stroke(lighter(bear, 0.5), width=3)
    c.face_dots(w / 2, 48 * s, 36 * s)
    return c


def full_character(n, w, h, frame=1, pose="stand", mood="happy", arms="down", cue=False):
    """A whole standing child (main menu walkers, pain pictures), drawn from the same kit; a hurt
    child frowns under worried brows, with a tear. With `cue`, the second frame twinkles: two small
    sparkles by the head, which the idle animation turns into a gentle "tap me"."""
    c = Canvas(w, h)
    cr = c.cr
    scale = w / 260
    cr.save()
    cr.scale(scale, scale)
    step = 8 if frame == 2 else 0
    # body
    b = body(n, 200, 240, arms)
    cr.set_source_surface(b.surface, 30, 250 + step * 0.2)
    cr.paint()
    # head parts
    head = face(n)
    cr.save()
    cr.translate(30, 80)
    cr.scale(200 / 330, 200 / 330)
    cr.set_source_surface(head.surface, 0, 0)
    cr.paint()
    cr.restore()
    for x in (100, 160):
        c.ellipse(x, 175, 14, 16)
        c.fill_stroke(PALETTE["white"], width=3, gradient=False)
        c.ellipse(x + 2, 177, 7, 8)
        cr.set_source_rgba(*EYES[n], 1)
        cr.fill()
    if mood == "hurt":
        c.curve((106, 226), (118, 211), (142, 211), (154, 226), width=5, color=(0.85, 0.32, 0.35))
        for outer, inner in (((84, 160), (112, 149)), ((176, 160), (148, 149))):
            c.line([outer, inner], width=5, color=INK)
        c.ellipse(84, 204, 6, 9)  # a tear
        c.fill_stroke(PALETTE["sky"], width=2)
    else:
        c.curve((108, 215), (120, 228), (140, 228), (152, 215), width=4, color=(0.85, 0.32, 0.35))
    hr = hair(n)
    cr.save()
    cr.translate(22, 10 if n == 3 else 70)  # character 3's picture is 100 units taller at the top
    cr.scale(216 / 360, 150 / 250)
    cr.set_source_surface(hr.surface, 0, 0)
    cr.paint()
    cr.restore()
    if cue and frame == 2:
        for x, y, r in ((226, 70, 16), (246, 112, 9)):
            c.star_path(x, y, r, r * 0.35, points=4)
            c.fill_stroke(PALETTE["yellow"], width=3)
    cr.restore()
    return c
