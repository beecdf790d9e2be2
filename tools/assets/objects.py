"""The scenes' objects: food, kitchen things, medical tools, the ambulance, the drawing tools and
stickers, and the mini-games' fruit, obstacles and characters."""
import math

import cairo

import characters as ch
import heroes
from images import IMAGES, image, marker
from kit import Canvas, PALETTE as P, INK, lighter, darker

FRUITS = ["apple", "orange", "pear", "plum", "lemon", "peach", "lime", "berry", "blueberry", "melon", "apple"]


def fruit_picture(kind, size):
    c = Canvas(size, size)
    c.fruit(kind, size / 2, size * 0.56, size * 0.36)
    return c


for i in range(1, 6):
    IMAGES[f"Fruit{i}.png"] = (lambda i=i: fruit_picture(FRUITS[i - 1], 90))
    IMAGES[f"Basket_Fruit{i}.png"] = (lambda i=i: fruit_picture(FRUITS[i + 2], 80))
for i in range(1, 11):
    IMAGES[f"ShootFruit_{i}.png"] = (lambda i=i: fruit_picture(FRUITS[i - 1], 100))
for i in range(1, 12):
    IMAGES[f"Fruit_{i}.png"] = (lambda i=i: fruit_picture(FRUITS[(i + 4) % 11], 80))

# Invisible hit markers: only their sizes matter.
IMAGES["Intersect.png"] = lambda: marker(30, 30)
IMAGES["Intersection.png"] = lambda: marker(100, 90)
IMAGES["Icon.png"] = lambda: marker(140, 100)
IMAGES["Icon-Small.png"] = lambda: marker(60, 60)


def bomb(size):
    c = Canvas(size, size)
    c.ellipse(size * 0.48, size * 0.58, size * 0.36, size * 0.36)
    c.fill_stroke((0.25, 0.25, 0.30), width=5)
    c.rounded(size * 0.55, size * 0.14, size * 0.16, size * 0.14, 4)
    c.fill_stroke(P["grey"], width=4)
    c.curve((size * 0.63, size * 0.16), (size * 0.7, size * 0.02), (size * 0.85, size * 0.1), (size * 0.9, size * 0.04),
            width=4, color=P["brown"])
    c.star(size * 0.9, size * 0.06, size * 0.07, color=P["orange"])
    c.shine(size * 0.36, size * 0.45, size * 0.1, size * 0.06, alpha=0.35)
    return c


def clock(size):
    c = Canvas(size, size)
    c.ellipse(size / 2, size / 2 + 4, size * 0.4, size * 0.4)
    c.fill_stroke(P["yellow"], width=5)
    c.ellipse(size / 2, size / 2 + 4, size * 0.3, size * 0.3)
    c.fill_stroke(P["white"], width=3, gradient=False)
    c.line([(size / 2, size / 2 + 4), (size / 2, size * 0.3)], width=4)
    c.line([(size / 2, size / 2 + 4), (size * 0.65, size / 2 + 4)], width=4)
    return c


IMAGES["Bomb.png"] = lambda: bomb(90)
IMAGES["Basket_Bomb.png"] = lambda: bomb(90)
IMAGES["titmer.png"] = lambda: clock(90)
IMAGES["Basket_titmer.png"] = lambda: clock(90)


@image("WaterDrop.png")
def water_drop():
    c = Canvas(50, 70)
    cr = c.cr
    cr.move_to(25, 4)
    cr.curve_to(40, 30, 46, 44, 46, 50)
    cr.curve_to(46, 62, 36, 67, 25, 67)
    cr.curve_to(14, 67, 4, 62, 4, 50)
    cr.curve_to(4, 44, 10, 30, 25, 4)
    cr.close_path()
    c.fill_stroke(P["blue"], width=4)
    c.shine(17, 48, 5, 8)
    return c


@image("WaterDropBlast.png")
def water_blast():
    c = Canvas(120, 120)
    for k in range(8):
        a = k * math.pi / 4
        c.ellipse(60 + 38 * math.cos(a), 60 + 38 * math.sin(a), 12, 12)
        c.fill_stroke(lighter(P["blue"], 0.2), width=3)
    c.star(60, 60, 26, color=P["white"])
    return c


@image("Sun.png")
def sun():
    """The mini-games spin this picture about its centre, so it is a ray ring round a plain disc with
    no face: what turns is the rays, and nothing looks turned sideways."""
    c = Canvas(180, 180)
    for k in range(12):
        a = k * math.pi / 6
        tip, left, right = 86, a - 0.13, a + 0.13
        c.polygon([(90 + 58 * math.cos(left), 90 + 58 * math.sin(left)),
                   (90 + tip * math.cos(a), 90 + tip * math.sin(a)),
                   (90 + 58 * math.cos(right), 90 + 58 * math.sin(right))])
        c.fill_stroke(P["orange"] if k % 2 else P["yellow"], width=4)
    c.ellipse(90, 90, 58, 58)
    c.fill_stroke(P["orange"], width=6)
    c.ellipse(90, 90, 44, 44)
    c.fill_stroke(P["yellow"], width=4, gradient=False)
    c.glow(90, 90, 44, (1, 1, 0.85), 0.6)
    return c


@image("Cloud.png", "cloud1.png", "cloud2.png", "ambulance_cloud.png")
def cloud_picture(name):
    w, h = (240, 120) if name != "cloud2.png" else (190, 100)
    c = Canvas(w, h)
    c.cloud(w / 2, h / 2 + 6, w * 0.8, h * 0.5)
    return c


@image("Grass.png")
def grass():
    c = Canvas(256, 110)
    cr = c.cr
    cr.move_to(0, 110)
    for x in range(0, 257, 16):
        cr.line_to(x, 30 + (x * 7) % 25)
        cr.line_to(x + 8, 100)
    cr.line_to(256, 110)
    cr.close_path()
    c.fill_stroke(P["green"], width=4)
    return c


@image("wood.png")
def wood():
    """A tree trunk: round in the light (a pale band down its left, its right side in shade), bark
    furrows along it, a knot, and the sawn end's rings at the top. Its outline is the picture's."""
    c = Canvas(120, 800)
    bark = P["brown"]
    c.rounded(10, 10, 100, 780, 40)
    c.fill_stroke(bark, width=8)
    c.rounded(80, 40, 22, 730, 11)  # the shaded side
    c.fill_stroke(darker(bark, 0.25), outline=False, gradient=False, alpha=0.8)
    c.rounded(24, 60, 16, 700, 8)  # the lit side
    c.fill_stroke(lighter(bark, 0.3), outline=False, gradient=False, alpha=0.7)
    for x, y0, y1 in ((38, 120, 300), (62, 200, 420), (48, 480, 700), (72, 560, 760), (30, 620, 740)):
        c.curve((x, y0), (x + 5, y0 + (y1 - y0) / 3), (x - 5, y1 - (y1 - y0) / 3), (x, y1), width=4,
                color=darker(bark, 0.35))
    for y in range(160, 760, 220):
        c.curve((26, y), (46, y - 10), (66, y + 10), (94, y), width=4, color=darker(bark, 0.3))
    c.ellipse(70, 380, 13, 18)  # a knot
    c.fill_stroke(darker(bark, 0.45), width=4)
    c.ellipse(60, 40, 38, 18)  # the sawn end
    c.fill_stroke(lighter(bark, 0.4), width=5)
    for rx, ry in ((24, 11), (12, 5)):
        c.ellipse(60, 40, rx, ry)
        c.fill_stroke(lighter(bark, 0.4), width=3, gradient=False, ink=darker(bark, 0.2))
    return c


@image("bee1.png", "bee2.png")
def bee(name):
    c = Canvas(100, 80)
    up = name == "bee1.png"
    for dx in (-14, 8):
        c.ellipse(50 + dx, 20 if up else 30, 18, 12 if up else 8)
        c.fill_stroke((0.85, 0.95, 1.0), width=3, alpha=0.9)
    c.ellipse(50, 48, 32, 22)
    c.fill_stroke(P["yellow"], width=4)
    for x in (40, 56):
        c.line([(x, 30), (x, 66)], width=6)
    c.face_dots(74, 48, 16)
    return c


@image("Leaf1.png")
def leaf():
    c = Canvas(420, 130)
    cr = c.cr
    cr.move_to(10, 70)
    cr.curve_to(120, -10, 320, 0, 410, 60)
    cr.curve_to(320, 130, 120, 140, 10, 70)
    cr.close_path()
    c.fill_stroke(P["green"], width=6)
    c.line([(20, 70), (400, 62)], width=4, color=darker(P["green"], 0.3))
    return c


@image("SubLeaf.png")
def sub_leaf():
    c = Canvas(60, 36)
    c.ellipse(30, 18, 27, 14)
    c.fill_stroke(lighter(P["green"], 0.1), width=3)
    return c


@image("GreenDot.png")
def green_dot():
    c = Canvas(22, 22)
    c.ellipse(11, 11, 10, 10)
    c.fill_stroke(darker(P["green"], 0.15), width=0.01, outline=False)
    return c


# The heroes (tools/assets/heroes.py) in the games' own pictures; the tiles and help screens draw
# them from the same functions.

def hero(size, draw):
    c = Canvas(*size)
    draw(c)
    return c


IMAGES["FlowerSeat.png"] = lambda: hero((220, 130), heroes.flower_seat)
IMAGES["Character1.png"] = lambda: hero((150, 180), heroes.collector)
IMAGES["Character_Basket.png"] = lambda: hero((170, 80), heroes.seat_basket)
IMAGES["Character_Hand.png"] = lambda: hero((60, 60), heroes.seat_hand)
IMAGES["Character_2.png"] = lambda: hero((150, 180), heroes.flyer)
IMAGES["Basket_character.png"] = lambda: hero((300, 360), heroes.basket_child)
IMAGES["Shoot_Character1_body.png"] = lambda: hero((200, 260), heroes.archer_body)
IMAGES["Shoot_Character1_hand.png"] = lambda: hero((200, 200), lambda c: heroes.archer_arm(c, loaded=True))
IMAGES["Shoot_Character1_hand1.png"] = lambda: hero((200, 200), lambda c: heroes.archer_arm(c, loaded=False))


@image("Arrow_iphone.png")
def arrow():
    """Unscaled, in window points: a thin arrow pointing up."""
    c = Canvas(8, 86)
    c.cr.rectangle(3, 10, 2, 72)
    c.cr.set_source_rgba(*P["brown"], 1)
    c.cr.fill()
    c.polygon([(4, 0), (8, 12), (0, 12)])
    c.fill_stroke(P["grey"], outline=False)
    c.polygon([(4, 74), (8, 86), (0, 86)])
    c.fill_stroke(P["red"], outline=False)
    return c


@image("BT_Arrow_Red.png")
def aim_arrow():
    c = Canvas(60, 24)
    c.polygon([(0, 8), (40, 8), (40, 0), (60, 12), (40, 24), (40, 16), (0, 16)])
    c.fill_stroke(P["red"], width=3)
    return c


# --- feeding and sample scenes --------------------------------------------------------------------

def layered(size, draw):
    """Pictures that sit at the same point are drawn on a transparent picture of the same size."""
    c = Canvas(*size)
    draw(c)
    return c


BOWL = (260, 170)
# The bowl lies at (151, 252), so its picture spans x 21…281 on the canvas; a 16:9 phone shows from
# x 60, so the bowl is drawn in the picture's right part, its rim from 71 to 271 (picture x 50…250),
# round the five pieces' home spots (92…215).
BOWL_X, BOWL_RX = 150, 100
IMAGES["food_bowl.png"] = lambda: layered(
    BOWL, lambda c: (c.ellipse(BOWL_X, 70, BOWL_RX, 40), c.fill_stroke(P["blue"], width=7)))


def bowl_front(c):
    cr = c.cr
    left, right = BOWL_X - BOWL_RX, BOWL_X + BOWL_RX
    cr.move_to(left, 70)
    cr.curve_to(left + 9, 170, right - 9, 170, right, 70)
    cr.close_path()
    c.fill_stroke(P["blue"], width=7)
    c.shine(BOWL_X - 54, 110, 24, 10, alpha=0.35)


def bowl_milk(c):
    """What is in the bowl, before the milk and after: a heap of cereal rings, which reads as food
    (a white surface read as milk before any was poured)."""
    c.ellipse(BOWL_X, 72, BOWL_RX - 12, 30)
    c.fill_stroke((0.96, 0.86, 0.62), width=4, gradient=False)
    for x, y in ((62, 70), (96, 60), (132, 56), (168, 62), (200, 72), (80, 84), (116, 78), (152, 82), (186, 86),
                 (132, 92), (100, 94), (166, 96)):
        cereal(c, BOWL_X + (x - 130) * 0.82, y, 0.85)


IMAGES["food_bowl1.png"] = lambda: layered(BOWL, bowl_milk)
IMAGES["food_bowl2.png"] = lambda: layered(BOWL, bowl_front)


def cereal(c, x, y, s):
    c.ellipse(x, y, 22 * s, 15 * s)
    c.fill_stroke(P["orange"], width=3)
    c.ellipse(x, y, 7 * s, 4 * s)
    c.fill_stroke(darker(P["orange"], 0.3), width=0.01, outline=False)


for i in range(1, 6):
    IMAGES[f"food{i}.png"] = (lambda i=i: layered((56, 40), lambda c: cereal(c, 28, 20, 1.0 + 0.06 * i)))
IMAGES["food_on_spoon.png"] = lambda: layered((60, 40), lambda c: cereal(c, 30, 20, 1.1))


def spoon(c, filled=None, liquid=None, bowl=(45, 36, 40, 24), handle=(70, 28, 125, 16)):
    """A 200 × 70 spoon, its bowl (x, y, radii) at the left end (the working tip)."""
    c.rounded(*handle, handle[3] / 2)
    c.fill_stroke(P["grey"], width=5)
    x, y, rx, ry = bowl
    c.ellipse(x, y, rx, ry)
    c.fill_stroke(P["grey"], width=5)
    if liquid is not None:
        c.ellipse(x, y, rx * 0.8 * liquid, ry * 0.7 * liquid)
        c.fill_stroke((0.85, 0.35, 0.45), width=3)
    if filled:
        cereal(c, x, y - 3, 1.0)


def medicine_spoon(c, liquid=None):
    """The treatment's spoon. It lies in the tray at (147, 197) turned 30° with its anchor (0.7, 0.8)
    there, and is held at the same turn; its working point is 100 left of and 70 below the anchor,
    which in the tray lies left of what a 16:9 phone shows (x 60). So the bowl is smaller than the
    feeding spoon's and sits as near that point as the phone's edge allows: in the tray its left edge
    is at 66, and laid on the lips it still brings the working point onto them."""
    spoon(c, liquid=liquid, bowl=(57, 44, 26, 17), handle=(79, 31, 115, 14))


IMAGES["spoon_blank.png"] = lambda: layered((200, 70), spoon)
IMAGES["liquid_spoon_blank.png"] = lambda: layered((200, 70), medicine_spoon)
for i in range(1, 6):
    IMAGES[f"spoon_liquid_{i}.png"] = (
        lambda i=i: layered((200, 70), lambda c: medicine_spoon(c, liquid=1.0 - (i - 1) * 0.22)))


# The pouring carton is placed at (276, 378) and turned 60° to the left, and the milk falls from
# (147, 406): in the picture that point is (38, 2), so the carton leans 18° more inside it (78° in
# all on the screen) and its spout, the top of the gable, is there.
POUR_TILT = -math.radians(18)
SPOUT = (38, 5)


def carton(c, pouring):
    cr = c.cr
    cr.save()
    if pouring:
        # About the gable's top (75, 20), 95 above the carton's middle (75, 115), onto the spout.
        cr.translate(*SPOUT)
        cr.rotate(POUR_TILT)
        cr.translate(-75, -20)
    c.rounded(30, 60, 90, 150, 10)
    c.fill_stroke(P["white"], width=6)
    c.polygon([(30, 62), (75, 20), (120, 62)])
    c.fill_stroke(P["blue"], width=6)
    c.rounded(40, 110, 70, 50, 10)
    c.fill_stroke(P["blue"], width=4)
    c.text("MILK", 75, 135, 20, color=P["white"], outline=False)
    cr.restore()


IMAGES["milkbutton.png"] = lambda: layered((150, 230), lambda c: carton(c, True))
IMAGES["milkbutton_shadow.png"] = lambda: layered((150, 230), lambda c: carton(c, False))


@image("bananan.png")
def banana():
    c = Canvas(180, 100)
    cr = c.cr
    cr.move_to(15, 30)
    cr.curve_to(40, 95, 140, 95, 170, 25)
    cr.curve_to(130, 60, 60, 62, 15, 30)
    cr.close_path()
    c.fill_stroke(P["yellow"], width=6)
    return c


BOX = (240, 210)
# The sample box is a clear plastic box with a lid, its three pictures on one 240 x 210 canvas at
# (368, 311). The pieces packed land at y 260 (pixel row 156) behind the front, so the front is clear
# plastic: the pieces show through it above the label strip along its foot. The lid lies along the top;
# opened, the game turns it over (180 degrees) to (386, 268), where it stands against the foot of the
# box, rim up, and reaches down onto the table.
BOX_TINT = (0.80, 0.93, 1.0)
LID = (0.35, 0.62, 0.93)


def box_body(c):
    """The back and the floor of the box, seen through its clear front."""
    c.rounded(20, 58, 200, 142, 16)
    c.fill_stroke(lighter(BOX_TINT, 0.3), width=7, gradient=False)
    c.polygon([(34, 176), (206, 176), (196, 160), (44, 160)])  # the floor, going back
    c.fill_stroke(darker(BOX_TINT, 0.08), width=3, gradient=False)
    for x0, x1 in ((34, 44), (206, 196)):  # the back corners
        c.line([(x1, 160), (x1, 70)], width=3, color=darker(BOX_TINT, 0.25))


def box_front(c):
    """The clear front over the pieces: a glassy tint with shine, the outline, and the label strip."""
    c.rounded(20, 58, 200, 142, 16)
    c.fill_stroke(BOX_TINT, width=7, alpha=0.25, gradient=False)
    c.rounded(20, 58, 200, 142, 16)
    c.cr.set_source_rgba(*INK, 1)
    c.cr.set_line_width(7)
    c.cr.stroke()
    for x in (44, 62):  # shine streaks
        c.line([(x, 76), (x - 12, 120)], width=6, color=P["white"], alpha=0.7)
    c.rounded(30, 172, 180, 24, 8)
    c.fill_stroke(P["white"], width=4, gradient=False)
    c.text("SAMPLE", 120, 184, 20, color=P["red"], outline=False)


def box_lid(c):
    """A lid with a rim: its top lighter, the rim a darker band that grips the box."""
    c.rounded(10, 22, 220, 56, 14)
    c.fill_stroke(LID, width=6)
    c.rounded(16, 52, 208, 20, 8)
    c.fill_stroke(darker(LID, 0.18), width=3, gradient=False)
    c.shine(70, 36, 40, 6, alpha=0.45)


IMAGES["box1.png"] = lambda: layered(BOX, box_front)
IMAGES["box2.png"] = lambda: layered(BOX, box_body)
IMAGES["box3.png"] = lambda: layered(BOX, box_lid)
IMAGES["ambulance_sample.png"] = lambda: layered((110, 96), small_sample_box)


def small_sample_box(c):
    """The packed sample box as the ambulance carries it: clear, five pieces inside, the lid on."""
    c.rounded(10, 30, 90, 60, 10)
    c.fill_stroke(lighter(BOX_TINT, 0.3), width=5, gradient=False)
    for x, y in ((30, 62), (52, 66), (74, 60), (42, 74), (66, 76)):
        cereal(c, x, y, 0.45)
    c.rounded(12, 78, 86, 10, 4)
    c.fill_stroke(P["white"], width=3, gradient=False)
    c.rounded(6, 16, 98, 22, 8)
    c.fill_stroke(LID, width=5)

# --- hints ---------------------------------------------------------------------------------------------


def pointing_hand(c, bend=0):
    c.rounded(40, 60, 70, 75, 26)
    c.fill_stroke(P["skin"], width=5)
    c.rounded(58, 8 + bend * 10, 22, 70 - bend * 10, 11)
    c.fill_stroke(P["skin"], width=5)


def gloved_hand(c, frame):
    """The doctor's hand that holds the eye open for the torch, in a blue glove so it is not taken for the hint.
    It comes from the top right, where it bounces in from, and its finger reaches the picture's bottom left
    corner: placed beside the face (520, 610 for Emma, 27 higher for Alena), that is the outer corner of the
    right eye's upper lid. Frame 1 reaches for the lid, frame 2 draws the finger back a little, lifting it;
    frame 0 is the hand gone again (the frame list ends on it, and the hand would otherwise stay beside the
    face for the rest of the treatment)."""
    if frame == 0:
        return
    glove = (0.55, 0.78, 0.95)
    tip = (16, 134) if frame == 1 else (22, 126)
    cr = c.cr
    cr.save()  # the palm and the cuff, turned towards the eye; all of it inside the picture
    cr.translate(78, 68)
    cr.rotate(math.radians(40))
    c.rounded(-28, -30, 56, 60, 22)
    c.fill_stroke(glove, width=5)
    c.rounded(-28, -48, 56, 18, 7)  # the cuff, towards the top right where the arm comes from
    c.fill_stroke(P["white"], width=4)
    cr.restore()
    for w, col in ((16 + 10, INK), (16, glove)):  # the thumb, under the palm
        c.line([(70, 90), (78, 114)], width=w, color=col)
    for w, col in ((20 + 10, INK), (20, glove)):  # the index finger, from the palm to the lid
        c.line([(50, 84), tip], width=w, color=col)
    c.rounded(40, 68, 28, 26, 12)  # the knuckle, over the finger's root
    c.fill_stroke(glove, width=5)


IMAGES["hand.png"] = lambda: layered((140, 150), pointing_hand)
for i in range(3):
    IMAGES[f"hand_finger{i}.png"] = (lambda i=i: layered((140, 150), lambda c: gloved_hand(c, i)))

# --- the treatment tray ----------------------------------------------------------------------------------


def bottle(c, w, h, color, label=None):
    c.rounded(w * 0.2, h * 0.25, w * 0.6, h * 0.72, w * 0.15)
    c.fill_stroke(color, width=6, alpha=0.95)
    c.rounded(w * 0.33, h * 0.12, w * 0.34, h * 0.16, 6)
    c.fill_stroke(lighter(color, 0.3), width=5)
    if label:
        c.rounded(w * 0.25, h * 0.5, w * 0.5, h * 0.22, 6)
        c.fill_stroke(P["white"], width=3, gradient=False)
        c.text(label, w / 2, h * 0.61, h * 0.1, color=P["red"], outline=False)


BOTTLE = (100, 200)
IMAGES["bottle_button.png"] = lambda: layered(BOTTLE, lambda c: bottle(c, 100, 200, P["sky"]))
IMAGES["water_bottel.png"] = lambda: layered(BOTTLE, lambda c: bottle(c, 100, 200, P["sky"]))
IMAGES["bottel_top.png"] = lambda: layered(BOTTLE, lambda c: (c.rounded(30, 6, 40, 22, 6), c.fill_stroke(P["blue"], width=5)))
IMAGES["liquid_bottle.png"] = lambda: layered((90, 160), lambda c: bottle(c, 90, 160, (0.85, 0.35, 0.45), "+"))


@image("cotton_bottle.png")
def cotton_bottle():
    """A wide jar, so its label carries "cotton" in letters a parent reads on a phone: 24 units high
    on a 90-unit jar (the medicine bottle's narrow label held only 16)."""
    c = Canvas(90, 160)
    c.rounded(6, 40, 78, 115, 16)
    c.fill_stroke(P["white"], width=6, alpha=0.95)
    c.rounded(24, 14, 42, 28, 6)
    c.fill_stroke(P["sky"], width=5)
    c.rounded(9, 74, 72, 46, 8)
    c.fill_stroke(P["sky"], width=4, gradient=False)
    with c.squashed(97):
        c.text("cotton", 45, 97, 24, color=INK, outline=False)
    return c


def glass(c, water=None, empty_after_sip=False):
    w, h = 110, 140
    cr = c.cr
    cr.move_to(12, 10)
    cr.line_to(98, 10)
    cr.line_to(88, 130)
    cr.line_to(22, 130)
    cr.close_path()
    c.fill_stroke((0.85, 0.95, 1.0), width=5, alpha=0.6)
    if water:
        cr.move_to(16, 40)
        cr.line_to(94, 40)
        cr.line_to(88, 126)
        cr.line_to(22, 126)
        cr.close_path()
        c.fill_stroke(P["blue"], outline=False, alpha=0.7 if not empty_after_sip else 0.5)


GLASS = (110, 140)
IMAGES["glassbutton.png"] = lambda: layered(GLASS, glass)
IMAGES["glass.png"] = lambda: layered(GLASS, glass)
IMAGES["glass1.png"] = lambda: layered(GLASS, glass)
IMAGES["glass_water.png"] = lambda: layered(GLASS, lambda c: glass(c, True) if False else water_only(c))
IMAGES["glass1_water.png"] = lambda: layered(GLASS, lambda c: water_only(c, 0.4))


def water_only(c, level=1.0):
    """The water inside the glass, anchored at its bottom so a vertical scale fills it upwards."""
    top = 126 - 86 * level
    cr = c.cr
    cr.move_to(16 + (1 - level) * 4, top)
    cr.line_to(94 - (1 - level) * 4, top)
    cr.line_to(88, 126)
    cr.line_to(22, 126)
    cr.close_path()
    c.fill_stroke(P["blue"], outline=False, alpha=0.75)


IMAGES["glass_button.png"] = lambda: layered((120, 140), lambda c: (glass(c), c.ellipse(55, 12, 40, 8),
                                                                    c.fill_stroke(P["white"], width=3)))
IMAGES["breathing_glass.png"] = lambda: layered((150, 170), lambda c: (glass(c), c.ellipse(55, 12, 42, 9),
                                                                       c.fill_stroke(P["white"], width=3)))
for i in range(1, 11):
    IMAGES[f"breathing_anim_{i}.png"] = (lambda i=i: mist(i))


def mist(frame):
    c = Canvas(170, 130)
    for k in range(3):
        r = 14 + frame * 3 + k * 6
        c.ellipse(60 + k * 25, 80 - k * 12 - frame * 2, r, r * 0.7)
        c.cr.set_source_rgba(1, 1, 1, max(0.15, 0.6 - frame * 0.04))
        c.cr.fill()
    return c


def hot_water_bag(c, w, h):
    """A rubber bag: wide and round at the bottom, narrowing to a neck with a screw stopper, ribbed across."""
    cr = c.cr
    cr.move_to(w * 0.38, h * 0.30)
    cr.curve_to(w * 0.10, h * 0.34, w * 0.08, h * 0.50, w * 0.10, h * 0.72)
    cr.curve_to(w * 0.12, h * 0.94, w * 0.88, h * 0.94, w * 0.90, h * 0.72)
    cr.curve_to(w * 0.92, h * 0.50, w * 0.90, h * 0.34, w * 0.62, h * 0.30)
    cr.close_path()
    c.fill_stroke(P["red"], width=6)
    for k in range(4):  # the ribs of the rubber
        y = h * (0.52 + k * 0.08)
        c.line([(w * 0.24, y), (w * 0.76, y)], width=3, color=darker(P["red"], 0.25), alpha=0.7)
    c.rounded(w * 0.36, h * 0.20, w * 0.28, h * 0.13, 6)  # the neck
    c.fill_stroke(P["red"], width=5)
    c.rounded(w * 0.33, h * 0.08, w * 0.34, h * 0.13, 8)  # the stopper
    c.fill_stroke(P["grey"], width=5)
    c.shine(w * 0.30, h * 0.48, w * 0.07, h * 0.10)
    for k in range(3):  # steam: it is warm
        x = w * (0.80 + k * 0.07)
        c.curve((x, h * 0.30), (x + 6, h * 0.24), (x - 6, h * 0.18), (x, h * 0.10), width=3, color=P["white"])


IMAGES["hotwaterpack_button.png"] = lambda: layered((150, 160), lambda c: hot_water_bag(c, 150, 160))
IMAGES["hotwaterpack.png"] = lambda: layered((190, 200), lambda c: hot_water_bag(c, 190, 200))


# The pump is placed by its anchor (0.2, 0.8): on the face at design point (405, 395) for character 2 and
# (405, 409) for character 3, in the tray at (104, 63), parked at (104, -300). Its picture's pixels are
# design units, so the parts stand at fixed offsets from the anchor (x right, y up). Only the top fifth
# of the picture lies above the anchor, so it is tall: the mask must reach the nose from the point the
# game moves the anchor to. The rest of it stays empty: nothing hangs below the tray or the face.
PUMP = (320, 1030)           # the anchor is 64 px from the left, 206 px from the top
PUMP_MASK = (-25, 158)       # on the face, over nose and mouth: the nose is seen at (381, 562) / (381, 578)
PUMP_BAG = (137, -82)        # on the face, under the tap target on the bag, seen at (510-574, 292-349)
# In the tray ("pump1.png") the pump lies folded: the mask at the top, the bag beside it, all of it
# between 49 below the anchor (the tray's lower edge, at design y 14) and 150 above it, and within
# x 65-215 (what a 16:9 phone shows, and left of the stethoscope). Parked at y -300 its top is at
# -150, out of the 128 units a 20:9 phone shows below the window.
TRAY_MASK = (4, 112)
TRAY_BAG = (62, 40)


def pump(c, squeezed=False, folded=False):
    """A bag-valve mask: the mask (its point up at the bridge of the nose), the valve under it, the
    neck to the ribbed bag and a short oxygen tube ending in a plug. On the face the bag lies down to
    the right of the mask, where the child squeezes it; squeezed, it is smaller. Folded, in the tray,
    the bag lies close beside the mask."""
    ax, ay = PUMP[0] * 0.2, PUMP[1] * 0.2

    def at(dx, dy):
        return ax + dx, ay - dy

    mx, my = at(*(TRAY_MASK if folded else PUMP_MASK))
    bx, by = at(*(TRAY_BAG if folded else PUMP_BAG))
    vx, vy = mx + (18 if folded else 30), my + 42  # the valve, under the mask
    turn = math.atan2(by - vy, bx - vx)  # the bag lies along the neck, away from the valve
    along = (math.cos(turn), math.sin(turn))

    def on_bag(u, v):  # a point of the bag: u along it, v across
        return bx + u * along[0] - v * along[1], by + u * along[1] + v * along[0]
    # The oxygen tube from the bag's far end: a short curl ending in a plug, so it hangs nowhere.
    tail = on_bag(30, 0)
    ex, ey = on_bag(58, 26)
    for width, color in ((12, INK), (7, P["green"])):
        c.curve(tail, on_bag(52, -12), on_bag(66, 10), (ex, ey), width=width, color=color)
    c.ellipse(ex, ey, 8, 8)
    c.fill_stroke(P["grey"], width=4)
    # The hose from the valve to the bag: a soft ribbed tube that sags a little, then the valve.
    nx, ny = on_bag(-20, 0)
    sag = (-(ny - vy) * 0.12, (nx - vx) * 0.12)  # across the hose, downwards: an eighth of its length
    c1 = (vx + (nx - vx) * 0.3 + sag[0], vy + (ny - vy) * 0.3 + sag[1])
    c2 = (vx + (nx - vx) * 0.7 + sag[0], vy + (ny - vy) * 0.7 + sag[1])
    c.curve((vx, vy), c1, c2, (nx, ny), width=20, color=INK)
    c.curve((vx, vy), c1, c2, (nx, ny), width=13, color=(0.78, 0.90, 0.98))
    cr = c.cr
    cr.save()
    cr.move_to(vx, vy)
    cr.curve_to(*c1, *c2, nx, ny)
    cr.set_dash([3, 6])
    cr.set_line_cap(cairo.LINE_CAP_BUTT)
    cr.set_line_width(13)
    cr.set_source_rgba(*darker((0.78, 0.90, 0.98), 0.45), 1)  # the ribs across the hose
    cr.stroke()
    cr.restore()
    c.rounded(vx - 18, vy - 16, 36, 30, 8)
    c.fill_stroke(P["grey"], width=4)
    # The mask: a soft triangle, its point up at the bridge of the nose.
    c.polygon([(mx, my - 36), (mx + 30, my + 30), (mx - 30, my + 30)])
    c.cr.set_line_width(18)
    c.cr.set_source_rgba(*INK, 1)
    c.cr.stroke_preserve()
    c.cr.set_line_width(10)
    c.cr.set_source_rgba(0.80, 0.92, 1.0, 0.95)
    c.cr.stroke_preserve()
    c.cr.fill()
    c.shine(mx - 8, my - 4, 8, 12)
    # The bag, an egg along the neck; squeezed, it is shorter and thinner.
    length, girth = (30, 21) if squeezed else (40, 29)
    cr = c.cr
    cr.save()
    cr.translate(bx, by)
    cr.rotate(turn)
    c.ellipse(0, 0, length, girth)
    c.fill_stroke(P["teal"], width=6)
    for k in (-1, 0, 1):  # its ribs, closer together when pressed
        u = k * length * 0.42
        c.curve((u, -girth * 0.8), (u + 5, -girth * 0.3), (u + 5, girth * 0.3), (u, girth * 0.8),
                width=3, color=darker(P["teal"], 0.3))
    c.shine(-length * 0.3, -girth * 0.45, length * 0.25, girth * 0.15, alpha=0.4)
    cr.restore()


IMAGES["pump1.png"] = lambda: layered(PUMP, lambda c: pump(c, folded=True))
# On the face the pump shows frame 2, the bag full; a squeeze plays 1 (pressed) then 2.
IMAGES["cutpump1.png"] = lambda: layered(PUMP, lambda c: pump(c, True))
IMAGES["cutpump2.png"] = lambda: layered(PUMP, pump)


# The stethoscope in use is placed by its anchor (0.81, 0.95) on the chest point (414, 447), where the
# finger holds it while it is dragged: the chest piece is drawn there, at the picture's top right, and
# the rest of it lies below and to the left, on the blanket: the tube, the yoke and the earpieces.
STETHOSCOPE = (280, 260)
CHEST_PIECE = (STETHOSCOPE[0] * 0.81, STETHOSCOPE[1] * 0.05 + 12)  # the anchor lies in its top half


def tube(c, points, color, width=7):
    """A rubber or metal tube along a cubic curve, outlined like everything else."""
    for w, col in ((width + 6, INK), (width, color)):
        c.curve(*points, width=w, color=col)


def binaural(c, yoke, arms):
    """The metal arms from the yoke, each a curve (two control points) bending in to its earpiece."""
    for c1, c2, tip in arms:
        tube(c, [yoke, c1, c2, tip], P["grey"], width=6)
    for _, _, (x, y) in arms:
        c.ellipse(x, y, 10, 9)
        c.fill_stroke(darker(P["blue"], 0.35), width=4)
    c.ellipse(*yoke, 9, 8)
    c.fill_stroke(P["grey"], width=4)


@image("stethoscope_button.png")
def stethoscope_button():
    """The stethoscope lying in the tray, drawn as it is in use: two earpieces on metal arms that meet at
    the yoke, the tube looping down from it to the round chest piece."""
    c = Canvas(150, 150)
    yoke = (62, 78)
    tube(c, [yoke, (50, 125), (95, 140), (104, 112)], P["blue"], width=8)
    binaural(c, yoke, [((40, 66), (22, 50), (30, 24)), ((84, 66), (104, 48), (96, 22))])
    with c.squashed(100):
        c.ellipse(118, 100, 20, 20)
        c.fill_stroke(P["grey"], width=5)
        c.ellipse(118, 100, 11, 11)
        c.fill_stroke(lighter(P["grey"], 0.4), width=3)
        c.shine(112, 93, 5, 3)
    return c


@image("newstethoscope_use.png")
def stethoscope_in_use():
    """The chest piece on the chest (the anchor), the tube over the blanket, the earpieces at the bottom left."""
    c = Canvas(*STETHOSCOPE)
    cx, cy = CHEST_PIECE
    yoke = (70, 150)
    tube(c, [(cx - 22, cy + 12), (150, 40), (70, 60), yoke], P["blue"], width=8)
    # The binaural: two metal arms from the yoke, bending in to the earpieces.
    binaural(c, yoke, [((40, 170), (20, 210), (34, 236)), ((100, 170), (130, 215), (116, 240))])
    # The chest piece: a short stem, then the round diaphragm seen from above.
    c.line([(cx, cy), (cx - 24, cy + 14)], width=16, color=INK)
    c.line([(cx, cy), (cx - 24, cy + 14)], width=9, color=P["grey"])
    with c.squashed(cy):
        c.ellipse(cx, cy, 24, 24)
        c.fill_stroke(P["grey"], width=6)
        c.ellipse(cx, cy, 14, 14)
        c.fill_stroke(lighter(P["grey"], 0.4), width=3)
        c.shine(cx - 7, cy - 9, 6, 4)
    return c


# The torch's three pictures sit at one point. In the tray it lies flat; held, it is on and tilted as
# the child points it; at the eye (centred on (349, 610), between the eyes) it comes up from below the
# nose, between the eyes, with its lens beside the right eye and its beam on that eye for both
# children (Alena's eyes are 24 units higher), so it covers neither eye.
TORCH = (240, 130)
TORCH_AT_EYE = ((131, 112), (162, 82))   # the tail's and the lens's centres
TORCH_HELD = ((102, 83), (138, 51))       # the same torch, with the picture's centre on its body
TORCH_LIGHT = (204, 66)                   # between Emma's right eye (77 down) and Alena's (53)


def torch(c, light):
    """The tray torch is off; held it is on (a soft glow at the lens); at the eye it shines (a beam)."""
    if light == 0:
        c.rounded(20, 40, 150, 50, 20)
        c.fill_stroke(P["yellow"], width=6)
        c.rounded(70, 52, 26, 26, 8)  # the switch
        c.fill_stroke(P["grey"], width=4)
        c.rounded(160, 30, 40, 70, 10)
        c.fill_stroke(P["grey"], width=6)
        c.rounded(192, 38, 10, 54, 4)  # the lens
        c.fill_stroke((0.55, 0.58, 0.62), width=3)
        return
    (tx, ty), (lx, ly) = TORCH_AT_EYE if light == 2 else TORCH_HELD
    turn = math.atan2(ly - ty, lx - tx)
    length = math.hypot(lx - tx, ly - ty)
    cr = c.cr
    if light == 2:  # the beam: a cone from the lens, widest towards the eye, and the light on the eye
        cr.save()
        cr.translate(lx, ly)
        cr.rotate(turn)
        reach, up, down = 80, math.radians(28), math.radians(55)
        cr.move_to(4, -12)
        cr.arc(0, 0, reach, -up, down)
        cr.line_to(4, 12)
        cr.close_path()
        g = cairo.RadialGradient(0, 0, 8, 0, 0, reach)
        g.add_color_stop_rgba(0, 1, 1, 0.75, 0.75)
        g.add_color_stop_rgba(1, 1, 1, 0.75, 0.08)
        cr.set_source(g)
        cr.fill()
        cr.restore()
        c.glow(*TORCH_LIGHT, 40, (1, 1, 0.8), 0.5)
    cr.save()
    cr.translate(tx, ty)
    cr.rotate(turn)
    c.rounded(-12, -11, length + 6, 22, 10)  # the body
    c.fill_stroke(P["yellow"], width=5)
    c.rounded(length * 0.2 - 6, -6, 12, 12, 4)  # the switch, on
    c.fill_stroke(P["red"], width=3)
    c.rounded(length - 12, -15, 20, 30, 7)  # the head
    c.fill_stroke(P["grey"], width=5)
    c.rounded(length + 4, -11, 6, 22, 3)  # the lens, lit
    c.fill_stroke((1, 1, 0.8), width=3)
    cr.restore()
    c.glow(lx + 8 * math.cos(turn), ly + 8 * math.sin(turn), 30 if light == 1 else 24, (1, 1, 0.8), 0.8)


IMAGES["torch_button.png"] = lambda: layered(TORCH, lambda c: torch(c, 0))
IMAGES["torch_1.png"] = lambda: layered(TORCH, lambda c: torch(c, 1))
IMAGES["torch_2.png"] = lambda: layered(TORCH, lambda c: torch(c, 2))


@image("hand_breathing.png")
def chest_hand():
    c = Canvas(160, 150)
    c.rounded(20, 40, 120, 90, 36)
    c.fill_stroke(P["skin"], width=5)
    for x in (30, 60, 90, 120):
        c.rounded(x - 8, 18, 20, 40, 10)
        c.fill_stroke(P["skin"], width=4)
    return c


@image("heartbox.png")
def heartbox():
    c = Canvas(140, 140)
    c.rounded(10, 20, 120, 110, 24)
    c.fill_stroke(P["white"], width=6)
    c.curve((70, 20), (70, 0), (90, 0), (100, 0), width=5, color=P["grey"])  # the cable leaves upward
    return c


@image("heartonbox.png")
def heart_on_box():
    c = Canvas(70, 64)
    c.heart(35, 30, 26)
    return c


@image("cotton.png")
def cotton():
    c = Canvas(80, 64)
    c.cloud(40, 34, 60, 30)
    return c


@image("tincher.png")
def tincher():
    c = Canvas(90, 64)
    c.ellipse(45, 32, 38, 24)
    c.cr.set_source_rgba(0.85, 0.45, 0.20, 0.8)
    c.cr.fill()
    return c


def syringe(c, pressed=False):
    """Upright, the needle at the bottom (the working tip)."""
    c.rounded(22, 40, 36, 120, 8)
    c.fill_stroke((0.85, 0.95, 1.0), width=5, alpha=0.9)
    c.rounded(26, 90 if pressed else 60, 28, 66 if pressed else 96, 6)
    c.fill_stroke((0.75, 0.85, 1.0), outline=False)
    c.rounded(34, 4, 12, 40 if not pressed else 80, 4)
    c.fill_stroke(P["grey"], width=4)
    c.line([(40, 160), (40, 200)], width=4, color=P["grey"])


IMAGES["injection.png"] = lambda: layered((80, 205), syringe)
IMAGES["injection2.png"] = lambda: layered((80, 205), lambda c: syringe(c, True))


@image("injection_button.png")
def injection_button():
    c = Canvas(160, 90)
    c.cr.save()
    c.cr.translate(80, 45)
    c.cr.rotate(-math.pi / 2)
    c.cr.translate(-40, -100)
    syringe(c)
    c.cr.restore()
    return c


def phone(c, w, h, keys=True):
    """A mobile phone: a dark body, an earpiece slot, a bright screen and a grid of keys under it."""
    c.rounded(6, 6, w - 12, h - 12, w * 0.15)
    c.fill_stroke(darker(P["purple"], 0.2), width=7)
    c.rounded(w * 0.38, h * 0.035, w * 0.24, h * 0.018, h * 0.009)
    c.fill_stroke(INK, width=2, gradient=False)
    c.rounded(w * 0.12, h * 0.08, w * 0.76, h * 0.38, 10)
    c.fill_stroke(P["sky"], width=5)
    if keys:
        for row in range(4):
            for col in range(3):
                c.ellipse(w * (0.27 + col * 0.23), h * (0.57 + row * 0.095), w * 0.08, w * 0.065)
                c.fill_stroke(P["grey"], width=3)


IMAGES["mobile_button.png"] = lambda: layered((110, 170), lambda c: phone(c, 110, 170))


# The dialer's keys are discs a child's finger finds (about 104 units across) on their points: "1"
# at (305, 322), "9" at (428, 235), the call key at (298, 387), only 65 units above the "1". So the
# digits' discs sit a little below their points and the call disc a little above its own, each point
# still inside its disc; and the call key's picture stays short enough that its box leaves the "1"'s
# point to the "1" (a third "1" pressed while the call is due must not call).
KEY = 112
KEY_DISC = 50
KEY_DROP = 10    # picture pixels from the picture's centre down to a digit's disc
CALL_RAISE = 20  # picture pixels from the picture's centre up to the call disc's centre


@image("mobile_use.png")
def mobile_use():
    """Placed at (384, 512): its pixel (x, y) is the canvas point (x + 144, 892 − y). The screen
    holds the scene's display (at 575 up); the keypad's tray lies under the three keys."""
    c = Canvas(480, 760)
    phone(c, 480, 760, keys=False)
    c.rounded(80, 395, 380, 320, 40)
    c.fill_stroke(lighter(P["purple"], 0.55), width=5)
    # The keypad's other keys, smaller and quiet, in the rows and columns of the three a child
    # presses: "1" at (161, 580), "9" at (284, 667), the call disc at (154, 482) in these pixels.
    for x, y in ((284, 580), (407, 580), (161, 667), (407, 667), (284, 482), (407, 482)):
        with c.squashed(y):
            c.ellipse(x, y, 36, 36)
            c.fill_stroke(lighter(P["grey"], 0.3), width=4)
    return c


@image("no_1.png", "no_9.png")
def key(name):
    c = Canvas(KEY, KEY)
    cy = KEY / 2 + KEY_DROP
    with c.squashed(cy):
        c.ellipse(KEY / 2, cy, KEY_DISC, KEY_DISC)
        c.fill_stroke(P["white"], width=6)
        c.text(name[3], KEY / 2, cy + 2, 64, color=P["blue"])
    return c


def call_key():
    w = h = KEY
    c = Canvas(w, h)
    cy = h / 2 - CALL_RAISE
    with c.squashed(cy):
        c.ellipse(w / 2, cy, KEY_DISC, KEY_DISC)
        c.fill_stroke(P["green"], width=6)
        c.shine(w * 0.38, cy - 25, 16, 8)
        c.cr.save()  # a handset
        c.cr.translate(w / 2, cy)
        c.cr.rotate(-0.6)
        c.rounded(-30, -8, 60, 16, 8)
        c.fill_stroke(P["white"], width=4, gradient=False)
        for dx in (-24, 24):
            c.rounded(dx - 9, -4, 18, 20, 6)
            c.fill_stroke(P["white"], width=4, gradient=False)
        c.cr.restore()
    return c


IMAGES["call.png"] = call_key


def lamp(c, lit):
    """Hangs from its top edge (anchor (0.5, 1)), 76 units above the design window, where the
    treatment room's ceiling is: a cord runs from the top edge down to the shade, so a tall phone's
    band above the window shows the lamp hanging from the ceiling; the shade keeps its lower part."""
    c.line([(110, 0), (110, 58)], width=8, color=P["grey"])
    c.rounded(96, 50, 28, 18, 6)
    c.fill_stroke(P["grey"], width=5)
    cr = c.cr
    cr.move_to(36, 122)
    cr.curve_to(46, 50, 174, 50, 184, 122)
    cr.close_path()
    c.fill_stroke(P["orange"], width=6)
    c.ellipse(110, 124, 40, 20)
    c.fill_stroke((1, 1, 0.75) if lit else P["cream"], width=5)
    if lit:
        c.glow(110, 130, 60, (1, 1, 0.7), 0.7)


IMAGES["lamp.png"] = lambda: layered((220, 170), lambda c: lamp(c, False))
IMAGES["lamp2.png"] = lambda: layered((220, 170), lambda c: lamp(c, True))


@image("hanger.png")
def hanger():
    """The lamp's pull cord, hung from its top edge at (154, 1200) and bobbing 10 units up and down.
    The story frame's gear button stands below it at (134, 912), its top at about 964, so the cord
    ends in a bead at 1002 (at the lowest 982): the gear never looks hung on it, and a 16:9 phone,
    which shows up to 1024, still sees the bead."""
    c = Canvas(30, 320)
    c.line([(15, 0), (15, 190)], width=6, color=P["grey"])
    with c.squashed(198):
        c.ellipse(15, 198, 10, 10)
        c.fill_stroke(P["orange"], width=4)
    return c

VOMIT = (280, 170)
IMAGES["vomitin_box1.png"] = lambda: layered(VOMIT, lambda c: (c.ellipse(140, 60, 125, 38), c.fill_stroke(P["teal"], width=7)))
IMAGES["vomitin_box2.png"] = lambda: layered(VOMIT, lambda c: (front_of_bowl(c)))


def front_of_bowl(c):
    cr = c.cr
    cr.move_to(15, 60)
    cr.curve_to(30, 170, 250, 170, 265, 60)
    cr.close_path()
    c.fill_stroke(P["teal"], width=7)


@image("vomitin_popup.png")
def vomit_popup():
    """The bubble grows at the mean scale from its tail's tip (anchor (0.1, 0.1), at (585, 641)),
    so it reaches 0.9 · 128 · 17/16 = 122 units to the right: it ends at 707, inside the 16:9 safe
    window. The words go on two lines to fit."""
    c = Canvas(128, 160)
    c.rounded(6, 6, 116, 112, 40)
    c.fill_stroke(P["white"], width=6)
    c.polygon([(30, 110), (13, 144), (58, 114)])
    c.fill_stroke(P["white"], width=6)
    c.rounded(9, 9, 110, 103, 37)  # covers the tail's root, so one outline goes round both
    c.cr.set_source_rgba(1, 1, 1, 1)
    c.cr.fill()
    c.text("I feel", 64, 42, 34, color=P["green"])
    c.text("sick!", 64, 84, 38, color=P["green"])
    return c


# --- ambulance ------------------------------------------------------------------------------------------

@image("ambulance.png")
def ambulance():
    c = Canvas(620, 340)
    c.rounded(20, 60, 400, 220, 30)
    c.fill_stroke(P["white"], width=8)
    c.rounded(400, 120, 190, 160, 30)
    c.fill_stroke(P["white"], width=8)
    c.rounded(440, 140, 110, 70, 14)
    c.fill_stroke(P["sky"], width=6)
    c.rounded(20, 200, 570, 26, 10)
    c.fill_stroke(P["red"], width=5)
    # The red cross, outlined round its one shape (a plus, not two bars).
    x, y, a, b = 220, 145, 16, 44
    c.polygon([(x - a, y - b), (x + a, y - b), (x + a, y - a), (x + b, y - a), (x + b, y + a), (x + a, y + a),
               (x + a, y + b), (x - a, y + b), (x - a, y + a), (x - b, y + a), (x - b, y - a), (x - a, y - a)])
    c.fill_stroke(P["red"], width=5)
    return c


@image("tyre.png")
def tyre():
    c = Canvas(110, 110)
    c.ellipse(55, 55, 48, 48)
    c.fill_stroke((0.2, 0.2, 0.22), width=6)
    c.ellipse(55, 55, 22, 22)
    c.fill_stroke(P["grey"], width=5)
    for k in range(4):
        a = k * math.pi / 2
        c.line([(55, 55), (55 + 20 * math.cos(a), 55 + 20 * math.sin(a))], width=4)
    return c


@image("light1.png", "light2.png")
def siren(name):
    """The roof's light bar: a grey bar with a red and a blue dome, one of them lit (the two pictures
    take turns), so it reads as an ambulance's lights and not as two loose blobs."""
    c = Canvas(90, 60)
    on_left = name == "light1.png"
    cr = c.cr
    for k, x in enumerate((25, 65)):
        lit = (k == 0) == on_left
        cr.move_to(x - 18, 46)
        cr.curve_to(x - 18, 16, x + 18, 16, x + 18, 46)
        cr.close_path()
        c.fill_stroke(P["red"] if k == 0 else P["blue"], width=4, alpha=1.0 if lit else 0.45)
        if lit:
            c.glow(x, 30, 16, (1, 1, 1), 0.45)
            for dx, dy in ((-16, -6), (0, -10), (16, -6)):  # rays
                c.line([(x + dx * 0.9, 20 + dy * 0.5), (x + dx * 1.3, 20 + dy * 1.2)], width=3,
                       color=P["yellow"])
    c.rounded(4, 44, 82, 12, 5)  # the bar on the roof
    c.fill_stroke(P["grey"], width=4)
    return c


@image("gopaint_new.png")
def go_paint():
    """A painter's palette with a thumb hole and four blobs of paint, and a brush across it. It
    stands at (260, 900) beside the gear (134, 912), both at the mean scale: the gear's disc reaches
    x 186, so the palette keeps right of this picture's x 20 (x 195 on the canvas)."""
    c = Canvas(170, 170)
    cr = c.cr
    cr.save()
    cr.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    c.ellipse(91, 88, 66, 58)
    c.ellipse(58, 116, 13, 11)  # the thumb hole
    c.fill_stroke(P["cream"], width=7)
    cr.restore()
    for x, y, col in ((62, 62, P["red"]), (96, 50, P["blue"]), (128, 70, P["yellow"]), (124, 110, P["green"])):
        c.ellipse(x, y, 14, 13)
        c.fill_stroke(col, width=3)
    # the brush, from the handle's end at the bottom right to its painted tip on the palette
    c.line([(150, 150), (108, 96)], width=16, color=INK)
    c.line([(150, 150), (108, 96)], width=10, color=P["brown"])
    c.polygon([(112, 92), (100, 102), (94, 94), (106, 84)])  # the metal ferrule
    c.fill_stroke(P["grey"], width=3)
    cr.move_to(106, 84)
    cr.curve_to(96, 70, 84, 66, 76, 64)
    cr.curve_to(80, 74, 86, 88, 94, 94)
    cr.close_path()
    c.fill_stroke(P["purple"], width=3)
    return c


# --- drawing scene -------------------------------------------------------------------------------------

BRUSH_SHAPES = ["circle", "soft", "star", "heart", "square", "flower", "drop", "diamond", "ring", "spray", "moon", "leaf"]


def brush(k):
    """64 × 64 white shapes on transparent, so the pencil colour tints them."""
    c = Canvas(64, 64)
    shape = BRUSH_SHAPES[k - 1]
    white = (1, 1, 1)
    cr = c.cr
    if shape == "circle":
        c.ellipse(32, 32, 26, 26)
    elif shape == "soft":
        c.glow(32, 32, 30, white, 1.0)
        return c
    elif shape == "star":
        c.star_path(32, 33, 28, 13)
    elif shape == "heart":
        cr.move_to(32, 56)
        cr.curve_to(4, 36, 18, 8, 32, 22)
        cr.curve_to(46, 8, 60, 36, 32, 56)
        cr.close_path()
    elif shape == "square":
        c.rounded(10, 10, 44, 44, 8)
    elif shape == "flower":
        for i in range(5):
            a = i * 2 * math.pi / 5
            c.ellipse(32 + 14 * math.cos(a), 32 + 14 * math.sin(a), 11, 11)
    elif shape == "drop":
        cr.move_to(32, 6)
        cr.curve_to(52, 34, 52, 58, 32, 58)
        cr.curve_to(12, 58, 12, 34, 32, 6)
    elif shape == "diamond":
        c.polygon([(32, 4), (58, 32), (32, 60), (6, 32)])
    elif shape == "ring":
        c.ellipse(32, 32, 26, 26)
        cr.set_source_rgba(1, 1, 1, 1)
        cr.set_line_width(9)
        cr.stroke()
        return c
    elif shape == "spray":
        for i in range(40):
            a, r = i * 2.4, (i * 37 % 26)
            c.ellipse(32 + r * math.cos(a), 32 + r * math.sin(a), 2.5, 2.5)
    elif shape == "moon":
        c.ellipse(32, 32, 26, 26)
        cr.set_source_rgba(1, 1, 1, 1)
        cr.fill()
        c.ellipse(44, 26, 20, 20)
        cr.set_operator(0)  # CLEAR
        cr.fill()
        cr.set_operator(2)
        return c
    else:  # leaf
        cr.move_to(8, 56)
        cr.curve_to(8, 20, 30, 6, 58, 6)
        cr.curve_to(58, 34, 44, 56, 8, 56)
    cr.set_source_rgba(1, 1, 1, 1)
    cr.fill()
    return c


for k in range(1, 13):
    IMAGES[f"Main_Brush_{k}.png"] = (lambda k=k: brush(k))

PENCIL = (70, 180)


def pencil_body(c):
    c.rounded(15, 50, 40, 120, 8)
    c.fill_stroke((0.97, 0.97, 0.97), outline=False)
    c.polygon([(15, 52), (35, 8), (55, 52)])
    c.fill_stroke((0.90, 0.90, 0.90), outline=False)


def pencil_outline(c):
    c.rounded(15, 50, 40, 120, 8)
    c.cr.set_source_rgba(*INK, 1)
    c.cr.set_line_width(5)
    c.cr.stroke()
    c.polygon([(15, 52), (35, 8), (55, 52)])
    c.cr.set_line_width(5)
    c.cr.stroke()
    c.polygon([(28, 24), (35, 8), (42, 24)])
    c.cr.fill()


IMAGES["pencil-icon01.png"] = lambda: layered(PENCIL, pencil_body)
IMAGES["pencil-icon02.png"] = lambda: layered(PENCIL, pencil_outline)


@image("eraser.png")
def eraser():
    c = Canvas(*PENCIL)
    c.rounded(12, 60, 46, 110, 10)
    c.fill_stroke(P["pink"], width=5)
    c.rounded(12, 130, 46, 40, 10)
    c.fill_stroke(P["blue"], width=5)
    return c


@image("multicolor.png")
def multicolor():
    c = Canvas(*PENCIL)
    for i, col in enumerate((P["red"], P["orange"], P["yellow"], P["green"], P["blue"], P["purple"])):
        c.cr.rectangle(15, 50 + i * 20, 40, 20)
        c.cr.set_source_rgba(*col, 1)
        c.cr.fill()
    pencil_outline(c)
    return c


STICKERS_1 = ["cat", "dog", "bunny", "bear", "duck", "fish", "frog", "pig", "owl", "chick"]
STICKERS_2 = ["star", "heart", "plaster", "apple", "rainbow", "sun", "flower", "balloon", "orange", "moon"]


def eyes(c, x, y, gap, r, ow=3):
    """Two round eyes with a shine."""
    for dx in (-gap, gap):
        c.ellipse(x + dx, y, r, r * 1.15)
        c.cr.set_source_rgba(*INK, 1)
        c.cr.fill()
        c.shine(x + dx - r * 0.3, y - r * 0.4, r * 0.35, r * 0.35, alpha=0.95)


def smile(c, x, y, w, ow=4):
    c.curve((x - w, y), (x - w * 0.4, y + w * 0.7), (x + w * 0.4, y + w * 0.7), (x + w, y), width=ow)


def cheeks(c, x, y, gap, r):
    for dx in (-gap, gap):
        c.ellipse(x + dx, y, r, r * 0.65)
        c.cr.set_source_rgba(1.0, 0.5, 0.55, 0.55)
        c.cr.fill()


def animal(c, kind):
    """Ten animals a child names at a glance, each by its own shape: the cat's pointed ears and
    whiskers, the dog's floppy ears, the bunny's long ears, the bear's round ears and muzzle, the
    duck's bill, the fish's tail, the frog's eyes on top, the pig's snout, the owl's big eyes and
    the chick's shell."""
    m = 65
    cr = c.cr
    with c.squashed(m):
        if kind == "cat":
            col = P["orange"]
            for side in (-1, 1):
                c.polygon([(m + side * 20, 36), (m + side * 50, 8), (m + side * 48, 52)])
                c.fill_stroke(col, width=5)
                c.polygon([(m + side * 28, 38), (m + side * 46, 20), (m + side * 44, 46)])
                c.fill_stroke(P["pink"], width=0.1, outline=False)
            c.ellipse(m, 74, 50, 44)
            c.fill_stroke(col, width=5)
            for dx in (-12, 0, 12):  # stripes on the forehead
                c.line([(m + dx, 32), (m + dx * 0.8, 46)], width=5, color=darker(col, 0.3))
            eyes(c, m, 70, 19, 7)
            c.polygon([(m - 6, 84), (m + 6, 84), (m, 91)])
            c.fill_stroke(P["pink"], width=3)
            c.curve((m - 10, 96), (m - 4, 101), (m, 97), (m, 92), width=3)
            c.curve((m + 10, 96), (m + 4, 101), (m, 97), (m, 92), width=3)
            for side in (-1, 1):  # whiskers
                for dy in (-4, 5):
                    c.line([(m + side * 20, 88 + dy * 0.5), (m + side * 52, 84 + dy * 2)], width=2.5)
        elif kind == "dog":
            col, ear = (0.93, 0.78, 0.55), P["brown"]
            c.ellipse(m, 64, 44, 44)
            c.fill_stroke(col, width=5)
            c.ellipse(m + 18, 56, 15, 16)  # a patch round one eye
            c.fill_stroke(ear, width=0.1, outline=False)
            for side in (-1, 1):  # floppy ears hanging down the sides
                cr.save()
                cr.translate(m + side * 42, 52)
                cr.rotate(side * 0.25)
                c.ellipse(0, 20, 15, 32)
                c.fill_stroke(ear, width=5)
                cr.restore()
            eyes(c, m, 58, 17, 6.5)
            c.ellipse(m, 86, 24, 17)  # muzzle
            c.fill_stroke(P["white"], width=4)
            c.ellipse(m, 78, 10, 7)
            c.fill_stroke(INK, width=2)
            c.rounded(m - 7, 92, 14, 18, 7)  # tongue
            c.fill_stroke((0.95, 0.45, 0.5), width=3)
            smile(c, m, 88, 10, 3)
        elif kind == "bunny":
            col = P["white"]
            for side in (-1, 1):
                cr.save()
                cr.translate(m + side * 18, 36)
                cr.rotate(side * 0.15)
                c.ellipse(0, -8, 12, 30)
                c.fill_stroke(col, width=5)
                c.ellipse(0, -6, 6, 22)
                c.fill_stroke(P["pink"], width=0.1, outline=False)
                cr.restore()
            c.ellipse(m, 82, 44, 38)
            c.fill_stroke(col, width=5, gradient=False)
            eyes(c, m, 78, 17, 6.5)
            cheeks(c, m, 92, 28, 8)
            c.polygon([(m - 6, 88), (m + 6, 88), (m, 94)])
            c.fill_stroke(P["pink"], width=3)
            c.rounded(m - 8, 98, 16, 12, 3)  # two front teeth
            c.fill_stroke(P["white"], width=3, gradient=False)
            c.line([(m, 98), (m, 110)], width=2.5)
        elif kind == "bear":
            col = darker(P["brown"], 0.05)
            for side in (-1, 1):
                c.ellipse(m + side * 36, 34, 17, 17)
                c.fill_stroke(col, width=5)
                c.ellipse(m + side * 36, 34, 8, 8)
                c.fill_stroke(lighter(col, 0.45), width=0.1, outline=False)
            c.ellipse(m, 72, 48, 44)
            c.fill_stroke(col, width=5)
            eyes(c, m, 62, 18, 6)
            c.ellipse(m, 88, 22, 16)  # a light muzzle with a big nose
            c.fill_stroke(lighter(col, 0.5), width=4)
            c.ellipse(m, 82, 9, 6)
            c.fill_stroke(INK, width=2)
            smile(c, m, 92, 8, 3)
        elif kind == "duck":
            col = P["yellow"]
            c.ellipse(m - 2, 92, 48, 28)  # the body, swimming
            c.fill_stroke(col, width=5)
            c.curve((m - 34, 88), (m - 20, 104), (m + 4, 104), (m + 10, 88), width=4, color=darker(col, 0.3))
            c.ellipse(m + 10, 48, 28, 27)  # the head
            c.fill_stroke(col, width=5)
            c.ellipse(m + 43, 56, 16, 8)  # the bill
            c.fill_stroke(P["orange"], width=4)
            c.ellipse(m + 16, 42, 5.5, 6.5)
            cr.set_source_rgba(*INK, 1)
            cr.fill()
            c.shine(m + 14, 40, 2, 2, alpha=0.95)
            c.curve((m - 50, 120), (m - 25, 112), (m + 15, 124), (m + 50, 116), width=4, color=P["blue"])
        elif kind == "fish":
            col = P["blue"]
            c.polygon([(m - 30, 65), (m - 60, 40), (m - 56, 65), (m - 60, 90)])  # the tail
            c.fill_stroke(darker(col, 0.1), width=5)
            c.ellipse(m + 4, 65, 44, 32)
            c.fill_stroke(col, width=5)
            c.polygon([(m - 4, 36), (m + 16, 22), (m + 22, 38)])  # the fin on its back
            c.fill_stroke(darker(col, 0.1), width=4)
            for dx in (-14, 0):
                c.cr.arc(m + dx, 65, 12, -0.9, 0.9)
                cr.set_source_rgba(*lighter(col, 0.5), 1)
                cr.set_line_width(3)
                cr.stroke()
            c.ellipse(m + 28, 58, 7, 8)
            c.fill_stroke(P["white"], width=3, gradient=False)
            c.ellipse(m + 30, 59, 3.5, 4)
            cr.set_source_rgba(*INK, 1)
            cr.fill()
            smile(c, m + 36, 74, 6, 3)
            for x, y, r in ((m + 52, 36, 6), (m + 44, 20, 4)):  # bubbles
                c.ellipse(x, y, r, r)
                c.fill_stroke(lighter(P["sky"], 0.5), width=2, gradient=False)
        elif kind == "frog":
            col = P["green"]
            for side in (-1, 1):  # eyes on top of the head
                c.ellipse(m + side * 26, 40, 18, 18)
                c.fill_stroke(col, width=5)
                c.ellipse(m + side * 26, 40, 10, 10)
                c.fill_stroke(P["white"], width=3, gradient=False)
                c.ellipse(m + side * 26, 41, 5, 6)
                cr.set_source_rgba(*INK, 1)
                cr.fill()
            c.ellipse(m, 80, 54, 36)
            c.fill_stroke(col, width=5)
            c.ellipse(m, 40, 6, 6)
            c.fill_stroke(col, width=0.1, outline=False)
            c.curve((m - 34, 82), (m - 14, 102), (m + 14, 102), (m + 34, 82), width=5)  # a wide grin
            cheeks(c, m, 86, 40, 8)
            for dx in (-6, 6):
                c.ellipse(m + dx, 66, 2, 2)
                cr.set_source_rgba(*INK, 1)
                cr.fill()
        elif kind == "pig":
            col = P["pink"]
            c.ellipse(m, 76, 56, 40)  # a wide round head, its ears flopped forward over it
            c.fill_stroke(col, width=5)
            for side in (-1, 1):
                c.polygon([(m + side * 18, 42), (m + side * 50, 30), (m + side * 40, 62)])
                c.fill_stroke(darker(col, 0.08), width=5)
            eyes(c, m, 66, 22, 6)
            c.ellipse(m, 88, 22, 15)  # the snout
            c.fill_stroke(lighter(col, 0.25), width=4)
            for dx in (-8, 8):
                c.ellipse(m + dx, 88, 4, 6)
                cr.set_source_rgba(*darker(col, 0.5), 1)
                cr.fill()
            smile(c, m, 106, 9, 3)
            cheeks(c, m, 92, 38, 7)
        elif kind == "owl":
            col = P["purple"]
            for side in (-1, 1):  # ear tufts
                c.polygon([(m + side * 16, 30), (m + side * 42, 10), (m + side * 40, 40)])
                c.fill_stroke(col, width=5)
            c.ellipse(m, 72, 46, 50)
            c.fill_stroke(col, width=5)
            c.ellipse(m, 92, 26, 24)  # the chest
            c.fill_stroke(lighter(col, 0.5), width=3)
            for y in (86, 98):
                for dx in (-8, 8):
                    c.curve((m + dx - 5, y), (m + dx - 2, y + 4), (m + dx + 2, y + 4), (m + dx + 5, y), width=2.5,
                            color=darker(col, 0.2))
            for side in (-1, 1):  # big ringed eyes
                c.ellipse(m + side * 19, 56, 17, 17)
                c.fill_stroke(P["white"], width=4, gradient=False)
                c.ellipse(m + side * 19, 57, 8, 9)
                cr.set_source_rgba(*INK, 1)
                cr.fill()
                c.shine(m + side * 19 - 3, 53, 3, 3, alpha=0.95)
            c.polygon([(m - 7, 68), (m + 7, 68), (m, 80)])  # the beak
            c.fill_stroke(P["orange"], width=3)
        else:  # chick, just hatched
            col = lighter(P["yellow"], 0.15)
            c.ellipse(m, 62, 40, 40)
            c.fill_stroke(col, width=5)
            c.curve((m - 4, 22), (m - 10, 10), (m + 2, 8), (m + 2, 22), width=4)  # a tuft
            c.curve((m + 2, 22), (m + 6, 10), (m + 16, 14), (m + 6, 24), width=4)
            eyes(c, m, 56, 14, 5.5)
            c.polygon([(m - 8, 68), (m + 8, 68), (m, 78)])
            c.fill_stroke(P["orange"], width=3)
            cheeks(c, m, 70, 24, 6)
            cr.move_to(m - 46, 86)  # the eggshell, broken along a zigzag
            for k in range(8):
                cr.line_to(m - 46 + (k + 0.5) * 92 / 8, 80 if k % 2 else 96)
            cr.line_to(m + 46, 86)
            cr.curve_to(m + 48, 118, m + 20, 124, m, 124)
            cr.curve_to(m - 20, 124, m - 48, 118, m - 46, 86)
            cr.close_path()
            c.fill_stroke(P["white"], width=5, gradient=False)
            c.ellipse(m + 18, 108, 6, 4)
            c.fill_stroke(lighter(P["sky"], 0.3), width=0.1, outline=False)


def thing(c, kind, s=130):
    m = s / 2
    if kind == "star":
        c.star(m, m, 52)
    elif kind == "heart":
        c.heart(m, m + 4, 44)
    elif kind == "plaster":
        c.cr.save()
        c.cr.translate(m, m)
        c.cr.rotate(-0.5)
        c.rounded(-58, -20, 116, 40, 18)
        c.fill_stroke((1.0, 0.82, 0.65), width=5)
        c.rounded(-18, -14, 36, 28, 6)
        c.fill_stroke((0.95, 0.70, 0.55), width=3)
        c.cr.restore()
    elif kind in ("apple", "orange"):
        c.fruit(kind, m, m + 8, 44)
    elif kind == "rainbow":
        for i, col in enumerate((P["red"], P["orange"], P["yellow"], P["green"], P["blue"])):
            c.cr.arc(m, m + 30, 56 - i * 9, math.pi, 2 * math.pi)
            c.cr.set_source_rgba(*col, 1)
            c.cr.set_line_width(9)
            c.cr.stroke()
    elif kind == "sun":
        c.ellipse(m, m, 36, 36)
        c.fill_stroke(P["yellow"], width=5)
        c.face_dots(m, m, 34)
    elif kind == "flower":
        for i in range(6):
            a = i * math.pi / 3
            c.ellipse(m + 26 * math.cos(a), m + 26 * math.sin(a), 18, 18)
            c.fill_stroke(P["pink"], width=4)
        c.ellipse(m, m, 18, 18)
        c.fill_stroke(P["yellow"], width=4)
    elif kind == "balloon":
        c.ellipse(m, m - 10, 36, 44)
        c.fill_stroke(P["red"], width=5)
        c.curve((m, m + 34), (m - 10, m + 44), (m + 10, m + 52), (m, m + 60), width=3)
    else:  # moon
        c.ellipse(m, m, 44, 44)
        c.fill_stroke(P["yellow"], width=5)
        c.ellipse(m + 22, m - 12, 36, 36)
        c.cr.set_operator(0)
        c.cr.fill()
        c.cr.set_operator(2)


for i in range(1, 11):
    IMAGES[f"Category1_Clip_Art_{i}.png"] = (lambda i=i: layered((130, 130), lambda c: animal(c, STICKERS_1[i - 1])))
    IMAGES[f"Category2_Clip_Art_{i}.png"] = (lambda i=i: layered((130, 130), lambda c: thing(c, STICKERS_2[i - 1])))
