#!/usr/bin/env python3
"""Writes the campaign map's SVG art into content/art/map, in the hand and palette of make_art.py:
a parchment field map of the agency's seven missions with each opponent's land drawn where its
icon stands, one trail sprite per leg (drawn light so the game can tint a beaten leg), the icon
ring and halo, the battle button and its shine, the title ribbon and the back button.
The map's layout (icon centres in canvas units, y up, origin at the picture's centre) must match
scene/CampaignMapScene.cpp."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import make_art as art  # noqa: E402
from make_art import INK, CREAM, PAPER, ORANGE, DEEP, RED, GOLD, AMBER, BLUE, NAVY, GREEN, LEAF, PINK, PURPLE, svg, paw, linear, radial  # noqa: E402,F401

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'content', 'art')
W, H = 1400, 1050  # the map sprite in canvas units: the 16:9 picture is its middle 1280 x 720, 4:3 shows 1280 x 960

# campaign order: icon name and centre (canvas units)
ICONS = [('luna', -470, -150), ('mittens', -340, 90), ('princess', -160, -100), ('oscar', 10, 120),
         ('cuddles', 180, -110), ('snowball', 350, 110), ('catrat', 510, -60)]


def to_svg(x, y):
    return x + W / 2, H / 2 - y


def write(name, text):
    path = os.path.join(OUT, name + '.svg')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(text)


def trail_curve(i):
    """The leg from icon i to icon i + 1 as a quadratic curve, bowed alternately."""
    (_, x0, y0), (_, x1, y1) = ICONS[i], ICONS[i + 1]
    ax, ay = to_svg(x0, y0)
    bx, by = to_svg(x1, y1)
    mx, my = (ax + bx) / 2, (ay + by) / 2
    bow = 60 if i % 2 == 0 else -60
    return f'M{ax:.0f} {ay:.0f} Q{mx + bow:.0f} {my + bow * 0.4:.0f} {bx:.0f} {by:.0f}'


def land(name, cx, cy):
    """A small vignette of the opponent's land around its icon (svg coordinates)."""
    b = []
    if name == 'luna':  # headquarters: a house with a flag
        b.append(f'<rect x="{cx - 150}" y="{cy - 60}" width="80" height="70" fill="#c98a55" stroke="{INK}" stroke-width="5"/>')
        b.append(f'<path d="M{cx - 160} {cy - 58} L{cx - 110} {cy - 100} L{cx - 60} {cy - 58} Z" fill="{RED}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
        b.append(f'<rect x="{cx - 122}" y="{cy - 30}" width="22" height="40" fill="{NAVY}"/>')
        b.append(f'<path d="M{cx - 110} {cy - 100} L{cx - 110} {cy - 140}" stroke="{INK}" stroke-width="4"/>'
                 f'<path d="M{cx - 110} {cy - 140} L{cx - 80} {cy - 130} L{cx - 110} {cy - 120} Z" fill="{GOLD}" stroke="{INK}" stroke-width="3"/>')
    elif name == 'mittens':  # mountains with snowy peaks
        for dx, hgt in ((-150, 120), (-70, 160), (80, 110)):
            x = cx + dx
            b.append(f'<path d="M{x - 70} {cy + 20} L{x} {cy + 20 - hgt} L{x + 70} {cy + 20} Z" fill="#8d9bb0" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
            b.append(f'<path d="M{x - 22} {cy + 20 - hgt + 32} L{x} {cy + 20 - hgt} L{x + 22} {cy + 20 - hgt + 32} Z" fill="#ffffff"/>')
    elif name == 'princess':  # the catnip forest
        for dx, dy, r in ((-130, -20, 38), (-85, 30, 30), (110, -30, 34), (140, 25, 28), (-20, 75, 26)):
            x, y = cx + dx, cy + dy
            b.append(f'<rect x="{x - 6}" y="{y}" width="12" height="{r + 14}" fill="#7a5a44"/>')
            b.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{LEAF}" stroke="{INK}" stroke-width="5"/>')
            b.append(f'<circle cx="{x + r * 0.35:.0f}" cy="{y - r * 0.3:.0f}" r="6" fill="{PINK}"/>')
    elif name == 'oscar':  # the city
        for dx, bh in ((-150, 110), (-105, 150), (95, 130), (140, 90)):
            x = cx + dx
            b.append(f'<rect x="{x - 20}" y="{cy + 30 - bh}" width="40" height="{bh}" fill="#56647a" stroke="{INK}" stroke-width="4"/>')
            for wy in range(int(cy + 40 - bh), int(cy + 20), 24):
                b.append(f'<rect x="{x - 11}" y="{wy}" width="8" height="11" fill="{GOLD}" fill-opacity="0.85"/>'
                         f'<rect x="{x + 4}" y="{wy}" width="8" height="11" fill="{GOLD}" fill-opacity="0.5"/>')
    elif name == 'cuddles':  # the tropics: a bay and a palm
        b.append(f'<ellipse cx="{cx + 40}" cy="{cy + 60}" rx="190" ry="48" fill="{BLUE}" fill-opacity="0.75" stroke="{INK}" stroke-width="4"/>')
        b.append(f'<ellipse cx="{cx + 40}" cy="{cy + 52}" rx="120" ry="22" fill="#f7dca0"/>')
        x, y = cx + 140, cy + 40
        b.append(f'<path d="M{x} {y} Q{x + 14} {y - 50} {x + 30} {y - 100}" fill="none" stroke="#7a5a44" stroke-width="12" stroke-linecap="round"/>')
        for ex, ey in ((-50, 10), (50, 15), (-35, -25), (40, -30)):
            b.append(f'<path d="M{x + 30} {y - 100} q{ex * 0.5:.0f} {ey - 20:.0f} {ex} {ey + 20}" fill="none" stroke="{LEAF}" stroke-width="11" stroke-linecap="round"/>')
    elif name == 'snowball':  # ice cliffs and a frozen fall
        b.append(f'<path d="M{cx - 170} {cy + 40} L{cx - 130} {cy - 70} L{cx - 90} {cy - 40} L{cx - 60} {cy - 100} L{cx - 20} {cy + 40} Z" fill="#dff1ff" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
        b.append(f'<rect x="{cx + 95}" y="{cy - 80}" width="36" height="120" fill="{BLUE}" fill-opacity="0.7" stroke="{INK}" stroke-width="4"/>')
        b.append(f'<path d="M{cx + 105} {cy - 75} L{cx + 105} {cy + 35} M{cx + 120} {cy - 70} L{cx + 120} {cy + 35}" stroke="#ffffff" stroke-width="4" stroke-opacity="0.8"/>')
        for dx, dy in ((-60, -120), (60, -110), (150, 60), (-150, -90)):
            b.append(art.star(cx + dx, cy + dy, 9, fill='#ffffff', stroke=BLUE, sw=2, n=6, inner=0.35))
    elif name == 'catrat':  # the lair: a dark cave mouth, a pipe and a cheese wedge
        b.append(f'<path d="M{cx - 120} {cy + 70} Q{cx - 110} {cy - 120} {cx} {cy - 125} Q{cx + 110} {cy - 120} {cx + 120} {cy + 70} Z" fill="#3a2f4d" stroke="{INK}" stroke-width="6"/>')
        b.append(f'<rect x="{cx - 180}" y="{cy - 40}" width="70" height="20" fill="#6d6478" stroke="{INK}" stroke-width="4"/>')
        b.append(f'<path d="M{cx + 110} {cy + 80} L{cx + 170} {cy + 48} L{cx + 170} {cy + 88} Z" fill="{GOLD}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
                 f'<circle cx="{cx + 150}" cy="{cy + 74}" r="5" fill="{AMBER}"/>')
    return ''.join(b)


def background():
    defs = (radial('parch', '#fff0cf', '#e9c992', W / 2, H / 2, 820)
            + radial('edge', '#00000000', '#5a341e40', W / 2, H / 2, 760))
    b = [f'<rect width="{W}" height="{H}" fill="#7a4b2c"/>',
         f'<rect x="14" y="14" width="{W - 28}" height="{H - 28}" rx="36" fill="url(#parch)" stroke="{INK}" stroke-width="10"/>']
    # rivers and lakes, soft hills for the land between the missions
    b.append(f'<path d="M250 0 Q300 325 200 455 Q120 575 260 685 Q360 775 330 1050" fill="none" stroke="{BLUE}" stroke-width="16" stroke-opacity="0.45" stroke-linecap="round"/>')
    b.append(f'<path d="M1400 585 Q1210 555 1120 645 Q1030 745 880 765" fill="none" stroke="{BLUE}" stroke-width="14" stroke-opacity="0.45" stroke-linecap="round"/>')
    for x, y, rx in ((420, 645, 120), (700, 425, 140), (1000, 685, 130), (1160, 355, 110), (560, 825, 150), (300, 120, 160),
                     (1050, 110, 150), (420, 960, 170), (1100, 950, 160)):
        b.append(f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{rx * 0.38:.0f}" fill="{GREEN}" fill-opacity="0.18"/>')
    # faint paw steps wandering over the paper
    for i in range(14):
        b.append(paw(60 + (i * 173) % (W - 120), 60 + (i * 131) % (H - 120), 10, INK, opacity=0.07))
    for name, x, y in ICONS:
        b.append(land(name, *to_svg(x, y)))
    # a compass rose in the free corner beside the battle button
    cx, cy = to_svg(560, -265)
    b.append(f'<circle cx="{cx}" cy="{cy}" r="54" fill="{CREAM}" stroke="{INK}" stroke-width="5"/>')
    b.append(f'<polygon points="{cx},{cy - 48} {cx + 12},{cy} {cx},{cy + 48} {cx - 12},{cy}" fill="{RED}" stroke="{INK}" stroke-width="3"/>')
    b.append(f'<polygon points="{cx - 48},{cy} {cx},{cy - 12} {cx + 48},{cy} {cx},{cy + 12}" fill="{PAPER}" stroke="{INK}" stroke-width="3"/>')
    b.append(f'<rect x="14" y="14" width="{W - 28}" height="{H - 28}" rx="36" fill="url(#edge)"/>')
    return svg(W, H, ''.join(b), defs)


def trail(i):
    d = trail_curve(i)
    # light dashes over an ink bed: tinted, the dashes take the colour and the bed stays dark
    body = (f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="18" stroke-linecap="round" stroke-opacity="0.55"/>'
            f'<path d="{d}" fill="none" stroke="#fffaf0" stroke-width="10" stroke-linecap="round" stroke-dasharray="22 16"/>')
    return svg(W, H, body)


def ring():
    # white so the ring takes the colour of its state; the ink rim stays dark under any tint
    return svg(160, 160, f'<circle cx="80" cy="80" r="70" fill="none" stroke="{INK}" stroke-width="22"/>'
                         f'<circle cx="80" cy="80" r="70" fill="none" stroke="#ffffff" stroke-width="13"/>'
                         f'<path d="M28 56 A56 56 0 0 1 104 22" fill="none" stroke="#ffffff" stroke-width="5" stroke-opacity="0.6" stroke-linecap="round"/>')


def halo():
    return svg(200, 200, '', radial('h', '#fff3a0d0', '#f7c94800', 100, 100, 98)).replace('</defs>', '</defs><circle cx="100" cy="100" r="98" fill="url(#h)"/>')


def plate():
    return svg(200, 56, f'<rect x="4" y="4" width="192" height="48" rx="24" fill="{CREAM}" stroke="{INK}" stroke-width="5"/>')


def battle_button(enabled):
    top, bottom = ('#8fe06a', '#3f9b3a') if enabled else ('#d8cbb8', '#9c8f80')
    return svg(360, 120, f'<rect x="8" y="10" width="344" height="100" rx="50" fill="url(#b)" stroke="{INK}" stroke-width="8"/>'
                         f'<rect x="36" y="22" width="288" height="20" rx="10" fill="#ffffff" fill-opacity="0.32"/>'
                         + paw(52, 64, 12, '#ffffff', opacity=0.35) + paw(308, 64, 12, '#ffffff', opacity=0.35),
               linear('b', top, bottom, 0, 120))


def button_shine():
    return svg(360, 120, f'<rect x="8" y="10" width="344" height="100" rx="50" fill="none" stroke="{GOLD}" stroke-width="7" stroke-opacity="0.9"/>'
                         + art.star(30, 18, 13, sw=3) + art.star(334, 104, 11, sw=3))


def title_ribbon():
    return svg(560, 110, f'<path d="M20 30 L70 30 L70 95 L40 80 L10 95 Z" fill="{DEEP}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
                         f'<path d="M540 30 L490 30 L490 95 L520 80 L550 95 Z" fill="{DEEP}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
                         f'<rect x="50" y="10" width="460" height="80" rx="20" fill="{RED}" stroke="{INK}" stroke-width="7"/>'
                         f'<rect x="70" y="20" width="420" height="14" rx="7" fill="#ffffff" fill-opacity="0.28"/>')


def back_button():
    return svg(120, 120, f'<circle cx="60" cy="60" r="54" fill="{CREAM}" stroke="{INK}" stroke-width="7"/>'
                         f'<path d="M74 34 L44 60 L74 86" fill="none" stroke="{INK}" stroke-width="18" stroke-linecap="round" stroke-linejoin="round"/>'
                         f'<path d="M74 34 L44 60 L74 86" fill="none" stroke="{ORANGE}" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"/>')


def main():
    write('map/background', background())
    for i in range(len(ICONS) - 1):
        a, b = ICONS[i][0], ICONS[i + 1][0]
        write(f'map/path_{a}_{b}', trail(i))
    write('map/ring', ring())
    write('map/halo', halo())
    write('map/plate', plate())
    write('map/battle_button', battle_button(True))
    write('map/battle_button_disabled', battle_button(False))
    write('map/battle_button_shine', button_shine())
    write('map/title', title_ribbon())
    write('map/back', back_button())


if __name__ == '__main__':
    main()
