#!/usr/bin/env python3
"""Writes the game's SVG art into content/art. One palette and one hand for every piece: warm
cream cards with a brown ink line, round badges, chunky shapes that read at phone size.
The SVGs it writes are the art; run it again after changing a piece here."""
import math
import os
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'content', 'art')

INK = '#4a2c22'
CREAM = '#fff4e0'
PAPER = '#fbe3bd'
ORANGE = '#f39a3d'
DEEP = '#d9622b'
RED = '#e0483a'
GOLD = '#f7c948'
AMBER = '#e8a317'
BLUE = '#3fa7d6'
NAVY = '#2b3a67'
GREEN = '#6cc24a'
LEAF = '#3f9b3a'
PINK = '#f7a8b8'
PURPLE = '#7b5ea7'
WHITE = '#ffffff'


def svg(w, h, body, defs=''):
    d = f'<defs>{defs}</defs>' if defs else ''
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{d}{body}</svg>\n'


def write(name, text):
    path = os.path.join(OUT, name + '.svg')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(text)


def stop(offset, color):
    # "#rrggbbaa" is written as a colour and a stop-opacity, which every SVG reader knows
    if len(color) == 9:
        return f'<stop offset="{offset}" stop-color="{color[:7]}" stop-opacity="{int(color[7:], 16) / 255:.3f}"/>'
    return f'<stop offset="{offset}" stop-color="{color}"/>'


def radial(id_, inner, outer, cx, cy, r):
    return (f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}" gradientUnits="userSpaceOnUse">'
            f'{stop(0, inner)}{stop(1, outer)}</radialGradient>')


def linear(id_, top, bottom, y0, y1, x0=0, x1=0):
    return (f'<linearGradient id="{id_}" x1="{x0}" y1="{y0}" x2="{x1}" y2="{y1}" gradientUnits="userSpaceOnUse">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append(f'{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}')
    return ' '.join(pts)


def star(cx, cy, r, fill=GOLD, stroke=INK, sw=4, n=5, inner=0.45):
    return f'<polygon points="{star_points(cx, cy, r, r * inner, n)}" fill="{fill}" stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round"/>'


def paw(cx, cy, s, fill, opacity=1.0, stroke='none', sw=0):
    """A paw print: a pad and four toes, s is the pad's half width."""
    o = f' fill-opacity="{opacity}"' if opacity < 1 else ''
    st = f' stroke="{stroke}" stroke-width="{sw}"' if stroke != 'none' else ''
    parts = [f'<ellipse cx="{cx}" cy="{cy + s * 0.35:.1f}" rx="{s:.1f}" ry="{s * 0.8:.1f}" fill="{fill}"{o}{st}/>']
    for dx, dy in ((-1.05, -0.75), (-0.38, -1.3), (0.38, -1.3), (1.05, -0.75)):
        parts.append(f'<ellipse cx="{cx + dx * s:.1f}" cy="{cy + dy * s:.1f}" rx="{s * 0.36:.1f}" ry="{s * 0.44:.1f}" fill="{fill}"{o}{st}/>')
    return ''.join(parts)


def glow_rect(x, y, w, h, r, color, width, steps=5, peak=0.55):
    """A soft glow around a rounded rectangle: strokes widening and fading (no blur needed)."""
    out = []
    for i in range(steps, 0, -1):
        sw = width * i / steps
        op = peak * (1 - (i - 1) / steps) ** 1.5
        out.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="none" stroke="{color}" stroke-width="{sw:.1f}" stroke-opacity="{op:.3f}"/>')
    return ''.join(out)


# ---------------------------------------------------------------- cat portraits

CATS = {
    # fur, fur shade (stripes, ears), muzzle, eye colour, badge inner/outer, extras
    'luna': dict(fur='#b7bfd3', shade='#8e97b0', muzzle='#eef0f7', eye='#f2c14e', bg=('#9fc3ff', '#3f5fa8'), hat='sidecap', eyes='round'),
    'alfie': dict(fur='#3b3b4a', shade='#26262f', muzzle='#6b6b7e', eye='#8be07c', bg=('#7fd6cf', '#1f6f78'), hat='none', eyes='shades', collar='bowtie'),
    'mittens': dict(fur='#f4a04a', shade='#c96d22', muzzle='#fff1dc', eye='#7ec850', bg=('#ffe08a', '#d9822b'), hat='officer', eyes='round', stripes=True),
    'princess': dict(fur='#fff3ea', shade='#f1cdbf', muzzle='#ffffff', eye='#6fb6ff', bg=('#ffc8dc', '#d9668f'), hat='helmet', eyes='lashes'),
    'oscar': dict(fur='#7a5a44', shade='#4e3829', muzzle='#c8a88c', eye='#f7d046', bg=('#b8cf86', '#5b7a33'), hat='bandana', eyes='round', paint=True, stripes=True),
    'snowball': dict(fur='#ffffff', shade='#d9e4ef', muzzle='#ffffff', eye='#55b8ff', bg=('#d4f1ff', '#5aa7d6'), hat='sergeant', eyes='round', fluffy=True),
    'cuddles': dict(fur='#f6b26b', shade='#e0803a', muzzle='#fffaf2', eye='#5fbf6a', bg=('#ffb3a1', '#c9453a'), hat='captain', eyes='happy', patches=True),
    'catrat': dict(fur='#8d8f7a', shade='#5f6150', muzzle='#b9baa6', eye='#ff5a4a', bg=('#c6a6e8', '#5b3a8a'), hat='beret', eyes='patch', scar=True),
}


def cat_portrait(name, c, figure=False):
    """The badge portrait of a card; with figure, only the head, for the cat's standing figure."""
    defs = radial('bg', c['bg'][0], c['bg'][1], 128, 100, 150) + radial('fur', c['fur'], c['shade'], 128, 110, 110)
    b = []
    if figure:
        return svg(256, 256, ''.join(head_parts(name, c)), defs)
    b.append(f'<circle cx="128" cy="128" r="120" fill="url(#bg)" stroke="{INK}" stroke-width="7"/>')
    # a few bright dots in the badge, for a playful backdrop
    for x, y, r in ((52, 70, 6), (205, 62, 4), (212, 180, 6), (40, 178, 4), (190, 110, 3)):
        b.append(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" fill-opacity="0.45"/>')
    # body and collar peeking below the head
    b.append(f'<path d="M58 250 Q64 200 128 196 Q192 200 198 250 Z" fill="url(#fur)" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')
    if c.get('collar') == 'bowtie':
        b.append(f'<path d="M128 212 L96 198 L96 228 Z M128 212 L160 198 L160 228 Z" fill="{RED}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
        b.append(f'<circle cx="128" cy="212" r="8" fill="{RED}" stroke="{INK}" stroke-width="5"/>')
    else:
        b.append(f'<path d="M82 212 Q128 232 174 212" fill="none" stroke="{RED if name != "luna" else NAVY}" stroke-width="10" stroke-linecap="round"/>')
        b.append(f'<circle cx="128" cy="226" r="9" fill="{GOLD}" stroke="{INK}" stroke-width="4"/>')
    b.extend(head_parts(name, c))
    return svg(256, 256, ''.join(b), defs)


def head_parts(name, c):
    b = []
    # ears
    for s in (-1, 1):
        ox = 128 + s * 52
        b.append(f'<path d="M{ox - s * 22} 112 L{ox + s * 8} 30 L{ox + s * 40} 96 Z" fill="url(#fur)" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>')
        b.append(f'<path d="M{ox - s * 8} 102 L{ox + s * 8} 52 L{ox + s * 26} 94 Z" fill="{PINK}"/>')
    # head
    if c.get('fluffy'):
        tufts = []
        for i in range(18):
            a = math.radians(i * 20)
            tufts.append(f'<circle cx="{128 + 80 * math.cos(a):.1f}" cy="{142 + 64 * math.sin(a):.1f}" r="16" fill="{c["fur"]}" stroke="{INK}" stroke-width="6"/>')
        b.append(''.join(tufts))
    b.append(f'<ellipse cx="128" cy="142" rx="82" ry="66" fill="url(#fur)" stroke="{INK}" stroke-width="7"/>')
    if c.get('fluffy'):
        b.append(f'<ellipse cx="128" cy="142" rx="82" ry="66" fill="{c["fur"]}"/>')
    if c.get('patches'):
        b.append(f'<path d="M72 118 Q80 90 112 96 Q104 128 74 138 Z" fill="#ffffff" fill-opacity="0.9"/>')
        b.append(f'<path d="M176 100 Q196 118 190 150 Q170 140 160 112 Z" fill="#7a4a2a" fill-opacity="0.55"/>')
    if c.get('stripes'):
        for dx in (-18, 0, 18):
            b.append(f'<path d="M{128 + dx} 80 Q{128 + dx * 1.2} 94 {128 + dx * 0.8} 106" fill="none" stroke="{c["shade"]}" stroke-width="7" stroke-linecap="round"/>')
        for s in (-1, 1):
            b.append(f'<path d="M{128 + s * 80} 136 L{128 + s * 60} 140 M{128 + s * 79} 152 L{128 + s * 62} 152" stroke="{c["shade"]}" stroke-width="6" stroke-linecap="round"/>')
    # muzzle
    b.append(f'<ellipse cx="112" cy="170" rx="22" ry="17" fill="{c["muzzle"]}"/><ellipse cx="144" cy="170" rx="22" ry="17" fill="{c["muzzle"]}"/>')
    if c.get('paint'):
        for s in (-1, 1):
            b.append(f'<path d="M{128 + s * 44} 146 L{128 + s * 70} 142 M{128 + s * 46} 156 L{128 + s * 70} 154" stroke="#2f5f2a" stroke-width="6" stroke-linecap="round"/>')
    if c.get('scar'):
        b.append(f'<path d="M164 108 L184 150 M170 122 L180 118 M175 134 L185 130" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>')
    # eyes
    style = c['eyes']
    for s in (-1, 1):
        ex, ey = 128 + s * 30, 134
        if style == 'shades':
            continue
        if style == 'patch' and s == -1:
            b.append(f'<ellipse cx="{ex}" cy="{ey}" rx="19" ry="17" fill="#1d1d22" stroke="{INK}" stroke-width="4"/>')
            b.append(f'<path d="M{ex - 18} {ey - 12} L60 96 M{ex + 18} {ey - 10} L150 100" stroke="#1d1d22" stroke-width="5"/>')
            continue
        if style == 'happy':
            b.append(f'<path d="M{ex - 14} {ey + 4} Q{ex} {ey - 16} {ex + 14} {ey + 4}" fill="none" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>')
            continue
        b.append(f'<ellipse cx="{ex}" cy="{ey}" rx="16" ry="19" fill="#ffffff" stroke="{INK}" stroke-width="5"/>')
        b.append(f'<circle cx="{ex + s * 2}" cy="{ey + 2}" r="12" fill="{c["eye"]}"/>')
        b.append(f'<ellipse cx="{ex + s * 2}" cy="{ey + 2}" rx="5" ry="9" fill="#1d1d22"/>')
        b.append(f'<circle cx="{ex + s * 2 + 5}" cy="{ey - 4}" r="4" fill="#ffffff"/>')
        if style == 'patch':  # the open eye squints: a lid across its top
            b.append(f'<path d="M{ex - 19} {ey - 2} Q{ex} {ey - 30} {ex + 19} {ey - 2} L{ex + 19} {ey - 22} L{ex - 19} {ey - 22} Z" fill="url(#fur)" stroke="none"/>')
            b.append(f'<path d="M{ex - 18} {ey - 2} L{ex + 18} {ey - 8}" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>')
        if style == 'lashes':
            for k in (-1, 0, 1):
                b.append(f'<path d="M{ex + k * 9} {ey - 18} L{ex + k * 13} {ey - 27}" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>')
    if style == 'shades':
        b.append(f'<path d="M76 124 Q128 116 180 124" fill="none" stroke="#111" stroke-width="7"/>')
        for s in (-1, 1):
            ex = 128 + s * 30
            b.append(f'<path d="M{ex - 24} 122 L{ex + 24} 122 Q{ex + 24} 150 {ex} 152 Q{ex - 24} 150 {ex - 24} 122 Z" fill="#15151c" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
            b.append(f'<path d="M{ex - 14} 128 L{ex - 4} 128" stroke="#ffffff" stroke-opacity="0.7" stroke-width="5" stroke-linecap="round"/>')
    # nose, mouth, whiskers
    b.append(f'<path d="M118 156 L138 156 L128 167 Z" fill="#f07f98" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    mouth = 'M128 167 Q120 182 108 174 M128 167 Q136 182 148 174'
    if style in ('happy', 'lashes'):
        b.append(f'<path d="M110 174 Q128 196 146 174 Z" fill="#c9464f" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    b.append(f'<path d="{mouth}" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>')
    if name == 'catrat':
        b.append(f'<path d="M136 172 L140 184 L145 172 Z" fill="#ffffff" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    for s in (-1, 1):
        for dy, ay in ((-2, -10), (6, 2)):
            b.append(f'<path d="M{128 + s * 40} {170 + dy} L{128 + s * 86} {170 + ay}" stroke="{INK}" stroke-width="3" stroke-opacity="0.75" stroke-linecap="round"/>')
    b.append(hat(c['hat']))
    return b


def hat(kind):
    if kind == 'sidecap':
        return (f'<path d="M70 92 Q120 52 182 78 L176 96 Q124 84 74 104 Z" fill="{NAVY}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
                f'<path d="M150 64 A16 16 0 1 0 160 92 A12 12 0 1 1 150 64 Z" fill="{GOLD}" stroke="{INK}" stroke-width="3"/>')
    if kind == 'officer':
        return (f'<path d="M66 84 Q72 34 128 32 Q184 34 190 84 Z" fill="#5d6b32" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
                f'<rect x="68" y="76" width="120" height="16" rx="6" fill="#3d4722" stroke="{INK}" stroke-width="5"/>'
                f'<path d="M78 92 Q128 116 178 92 Z" fill="#22261a" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
                + star(128, 56, 17, GOLD, INK, 4))
    if kind == 'helmet':
        return (f'<path d="M60 98 Q62 30 128 28 Q194 30 196 98 Z" fill="#7d9a4c" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
                f'<path d="M54 98 L202 98" stroke="{INK}" stroke-width="10" stroke-linecap="round"/>'
                f'<path d="M54 98 L202 98" stroke="#6a8540" stroke-width="4" stroke-linecap="round"/>'
                f'<path d="M176 58 L206 40 L204 76 Z M176 58 L150 36 L148 72 Z" fill="{PINK}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
                f'<circle cx="176" cy="58" r="9" fill="#f57ea0" stroke="{INK}" stroke-width="4"/>')
    if kind == 'bandana':
        return (f'<path d="M50 104 Q128 70 206 104 L204 122 Q128 92 52 122 Z" fill="#222" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
                f'<path d="M204 108 L234 96 L226 118 Z M204 116 L232 132 L212 136 Z" fill="#222" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    if kind == 'sergeant':
        chev = ''.join(f'<path d="M108 {50 + i * 11} L128 {40 + i * 11} L148 {50 + i * 11}" fill="none" stroke="{GOLD}" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>' for i in range(3))
        return (f'<path d="M70 92 Q74 30 128 30 Q182 30 186 92 Z" fill="#3f6ea8" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
                f'<path d="M72 92 Q128 112 200 96 L196 86 Q128 98 72 82 Z" fill="#23395a" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>' + chev)
    if kind == 'captain':
        return (f'<path d="M56 70 Q128 22 200 70 L188 90 Q128 72 68 90 Z" fill="#ffffff" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
                f'<path d="M68 88 Q128 70 188 88 L186 100 Q128 86 70 100 Z" fill="#1f2a44" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
                f'<path d="M128 44 L128 68 M118 50 L138 50 M116 62 Q128 74 140 62" fill="none" stroke="{AMBER}" stroke-width="5" stroke-linecap="round"/>'
                f'<path d="M78 104 Q128 126 178 104" fill="none" stroke="{AMBER}" stroke-width="4"/>')
    if kind == 'beret':
        return (f'<path d="M58 92 Q40 50 110 40 Q190 30 204 70 Q200 92 176 96 Q128 80 58 92 Z" fill="#b8262c" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
                f'<circle cx="120" cy="38" r="7" fill="#b8262c" stroke="{INK}" stroke-width="4"/>'
                f'<path d="M92 70 L124 70 M100 62 L100 78 M108 62 L108 78 M116 62 L116 78 M124 70 L134 62 L134 78 Z" stroke="#ffffff" stroke-width="4" fill="#ffffff" stroke-linecap="round" stroke-linejoin="round"/>')
    return ''


# ---------------------------------------------------------------- ability arts

def badge(inner, outer):
    return radial('bg', inner, outer, 128, 100, 150), f'<circle cx="128" cy="128" r="120" fill="url(#bg)" stroke="{INK}" stroke-width="7"/>'


def ability(kind):
    if kind == 'litterbox':
        defs, bg = badge('#cfe9ff', '#4f86c6')
        body = (bg + f'<path d="M40 120 L216 120 L196 214 L60 214 Z" fill="{BLUE}" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
                f'<path d="M40 120 Q128 72 216 120 Z" fill="#e9cf8f" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
                f'<path d="M52 130 L204 130" stroke="#2f7fb8" stroke-width="8" stroke-linecap="round"/>'
                + ''.join(f'<circle cx="{x}" cy="{y}" r="4" fill="#c9a862"/>' for x, y in ((90, 108), (120, 100), (150, 104), (176, 112), (104, 114)))
                + f'<path d="M150 96 L196 34" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>'
                f'<path d="M150 96 L196 34" stroke="#f39a3d" stroke-width="7" stroke-linecap="round"/>'
                f'<path d="M128 104 L168 88 L176 110 L140 122 Z" fill="{ORANGE}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
                + paw(128, 172, 16, '#ffffff', 0.85))
    elif kind == 'catnip':
        defs, bg = badge('#e3ffd0', '#4c9a3a')

        def leaf(x, y, ang, ln):
            # catnip is a mint: broad, heart-based leaves with a scalloped edge, in pairs
            wd = ln * 0.62
            pts = []
            for i in range(13):
                t = i / 12
                edge = math.sin(math.pi * t) ** 0.8 * wd * (1 + 0.09 * math.sin(t * math.pi * 9))
                pts.append((t * ln, edge))
            back = [(px, -py) for px, py in reversed(pts)]
            path = 'M0 0 ' + ' '.join(f'L{px:.1f} {py:.1f}' for px, py in pts + back) + ' Z'
            return (f'<g transform="translate({x} {y}) rotate({ang})"><path d="{path}" fill="{GREEN}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
                    f'<path d="M4 0 L{ln * 0.85:.0f} 0" stroke="{LEAF}" stroke-width="4" stroke-linecap="round"/>'
                    f'<path d="M{ln * 0.3:.0f} 0 L{ln * 0.45:.0f} {wd * 0.45:.0f} M{ln * 0.3:.0f} 0 L{ln * 0.45:.0f} {-wd * 0.45:.0f} M{ln * 0.55:.0f} 0 L{ln * 0.68:.0f} {wd * 0.35:.0f} M{ln * 0.55:.0f} 0 L{ln * 0.68:.0f} {-wd * 0.35:.0f}" stroke="{LEAF}" stroke-width="3" stroke-linecap="round"/></g>')
        body = (bg + f'<path d="M128 232 Q122 150 128 56" fill="none" stroke="{INK}" stroke-width="13" stroke-linecap="round"/>'
                f'<path d="M128 230 Q122 150 128 58" fill="none" stroke="{LEAF}" stroke-width="6" stroke-linecap="round"/>'
                + leaf(126, 196, 200, 74) + leaf(128, 196, -20, 74) + leaf(125, 140, 215, 62) + leaf(127, 140, -35, 62)
                + leaf(128, 92, 240, 46) + leaf(128, 92, -60, 46) + leaf(128, 64, -90, 34)
                + star(62, 74, 14, '#ffffff', 'none', 0, 4, 0.35) + star(196, 70, 10, '#ffffff', 'none', 0, 4, 0.35)
                + star(200, 168, 12, '#ffffff', 'none', 0, 4, 0.35))
    elif kind == 'scratchingpost':
        defs, bg = badge('#ffe7c2', '#c9803f')
        rope = ''.join(f'<path d="M100 {70 + i * 16} Q128 {80 + i * 16} 156 {70 + i * 16}" fill="none" stroke="#a86b32" stroke-width="5"/>' for i in range(9))
        body = (bg + f'<rect x="52" y="206" width="152" height="24" rx="8" fill="#8a5a35" stroke="{INK}" stroke-width="6"/>'
                f'<rect x="100" y="62" width="56" height="148" rx="6" fill="#e6c089" stroke="{INK}" stroke-width="6"/>' + rope +
                f'<rect x="64" y="38" width="128" height="28" rx="8" fill="#8a5a35" stroke="{INK}" stroke-width="6"/>'
                f'<circle cx="184" cy="96" r="14" fill="{RED}" stroke="{INK}" stroke-width="5"/>'
                f'<path d="M184 110 Q190 130 178 150" fill="none" stroke="{INK}" stroke-width="4"/>'
                f'<path d="M112 130 L124 110 M124 136 L136 116 M136 142 L148 122" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>')
    elif kind == 'watergun':
        defs, bg = badge('#d2f4ff', '#2d8fc4')
        drops = ''.join(f'<path d="M{x} {y - 14} Q{x + 10} {y} {x} {y + 6} Q{x - 10} {y} {x} {y - 14} Z" fill="#9fe0ff" stroke="{INK}" stroke-width="4"/>'
                        for x, y in ((44, 86), (62, 64), (40, 122), (70, 104)))
        body = (bg + f'<path d="M84 96 L200 96 Q214 96 214 112 L214 124 Q214 134 202 134 L120 134 Z" fill="{ORANGE}" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
                f'<path d="M70 104 L92 104 L92 126 L70 126 Z" fill="{GOLD}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
                f'<path d="M150 132 L186 132 L176 204 L136 204 Z" fill="{GREEN}" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
                f'<path d="M128 134 Q118 164 142 166" fill="none" stroke="{INK}" stroke-width="6"/>'
                f'<circle cx="172" cy="82" r="18" fill="#9fe0ff" stroke="{INK}" stroke-width="6"/>'
                f'<rect x="164" y="90" width="16" height="10" fill="#9fe0ff" stroke="{INK}" stroke-width="4"/>'
                f'<path d="M120 106 L190 106" stroke="#ffffff" stroke-opacity="0.6" stroke-width="6" stroke-linecap="round"/>' + drops)
    elif kind == 'copycat':
        defs, bg = badge('#f0e0ff', '#7b5ea7')

        def silhouette(ox, flip, fill):
            s = -1 if flip else 1
            return (f'<path d="M{ox - s * 40} 210 Q{ox - s * 44} 150 {ox - s * 30} 120 L{ox - s * 36} 70 L{ox - s * 12} 96 '
                    f'L{ox + s * 12} 96 L{ox + s * 36} 70 L{ox + s * 30} 120 Q{ox + s * 44} 150 {ox + s * 40} 210 Z" '
                    f'fill="{fill}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
                    f'<circle cx="{ox - 12}" cy="124" r="6" fill="{GOLD}"/><circle cx="{ox + 12}" cy="124" r="6" fill="{GOLD}"/>')
        body = (bg + f'<rect x="124" y="52" width="8" height="170" rx="4" fill="#ffffff" fill-opacity="0.7"/>'
                + silhouette(84, False, '#3b3b4a') + silhouette(172, True, '#8a7ab8')
                + f'<path d="M164 180 Q172 196 180 180" fill="none" stroke="{INK}" stroke-width="4"/><path d="M76 180 Q84 196 92 180" fill="none" stroke="#ffffff" stroke-width="4"/>'
                + star(128, 40, 14, '#ffffff', 'none', 0, 4, 0.35))
    elif kind == 'cheese':
        defs, bg = badge('#fff6c7', '#e3a21a')
        holes = ''.join(f'<ellipse cx="{x}" cy="{y}" rx="{r}" ry="{r * 0.8:.1f}" fill="#e6a93a" stroke="{INK}" stroke-width="4"/>'
                        for x, y, r in ((90, 170, 13), (138, 186, 9), (164, 160, 12), (112, 146, 7), (190, 190, 7)))
        body = (bg + f'<path d="M40 150 L200 78 L222 150 Z" fill="#ffe27a" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
                f'<path d="M40 150 L222 150 L222 206 L40 206 Z" fill="{GOLD}" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>' + holes
                + f'<path d="M60 146 L190 88" stroke="#ffffff" stroke-opacity="0.6" stroke-width="6" stroke-linecap="round"/>')
    return svg(256, 256, body, defs)


# ---------------------------------------------------------------- card frame, back, icons

CW, CH = 250, 350


def card_background(sleeping):
    # art panel above, a coloured band below that carries the ability name and the two numbers
    if sleeping:
        defs = linear('paper', '#c9d3ea', '#8f9cc2', 0, CH) + linear('band', '#4b5a8c', '#35406a', 236, 350)
        moon = (f'<path d="M44 34 A20 20 0 1 0 62 66 A15 15 0 1 1 44 34 Z" fill="#fff3b0" stroke="{INK}" stroke-width="3"/>'
                + ''.join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" fill-opacity="0.8"/>' for x, y, r in ((84, 28, 3), (120, 22, 2), (34, 96, 2), (206, 220, 2))))
        frame = '#5a6a9a'
    else:
        defs = linear('paper', '#fff8ea', PAPER, 0, CH) + linear('band', ORANGE, DEEP, 236, 350)
        moon = ''
        frame = ORANGE
    body = (f'<rect x="5" y="5" width="{CW - 10}" height="{CH - 10}" rx="22" fill="url(#paper)" stroke="{INK}" stroke-width="8"/>'
            f'<rect x="16" y="16" width="{CW - 32}" height="{CH - 32}" rx="14" fill="none" stroke="{frame}" stroke-width="5"/>'
            f'<rect x="26" y="28" width="{CW - 52}" height="200" rx="12" fill="#ffffff" fill-opacity="0.55" stroke="{frame}" stroke-width="3"/>'
            f'<path d="M12 238 L238 238 L238 322 Q238 338 222 338 L28 338 Q12 338 12 322 Z" fill="url(#band)"/>'
            f'<path d="M12 238 L238 238" stroke="{INK}" stroke-width="5"/>'
            + paw(125, 312, 10, '#ffffff', 0.3) + moon +
            f'<rect x="5" y="5" width="{CW - 10}" height="{CH - 10}" rx="22" fill="none" stroke="{INK}" stroke-width="8"/>')
    return svg(CW, CH, body, defs)


def card_back(deck=False):
    defs = radial('back', '#c2464a', '#6e1f2d', 125, 150, 220)
    pattern = []
    for y in range(40, 330, 44):
        for x in range(30 + (22 if (y // 44) % 2 else 0), 240, 44):
            pattern.append(paw(x, y, 7, '#ffffff', 0.12))
    body = (f'<rect x="5" y="5" width="{CW - 10}" height="{CH - 10}" rx="22" fill="url(#back)" stroke="{INK}" stroke-width="8"/>'
            + ''.join(pattern) +
            f'<rect x="18" y="18" width="{CW - 36}" height="{CH - 36}" rx="14" fill="none" stroke="{GOLD}" stroke-width="5"/>'
            f'<circle cx="125" cy="175" r="62" fill="#6e1f2d" stroke="{GOLD}" stroke-width="7"/>'
            + paw(125, 182, 22, GOLD) +
            star(125, 62, 12, GOLD, 'none', 0, 4, 0.4) + star(125, 290, 12, GOLD, 'none', 0, 4, 0.4))
    if deck:  # the top of the deck: a light edge at the top for thickness
        body += f'<rect x="10" y="9" width="{CW - 20}" height="10" rx="5" fill="#ffffff" fill-opacity="0.25"/>'
    return svg(CW, CH, body, defs)


def deck_pile():
    body = (f'<rect x="5" y="5" width="{CW - 10}" height="{CH - 10}" rx="22" fill="#7e2733" stroke="{INK}" stroke-width="8"/>'
            f'<rect x="5" y="5" width="{CW - 10}" height="{CH - 10}" rx="22" fill="none" stroke="#f3d9b0" stroke-width="3" stroke-opacity="0.6"/>')
    return svg(CW, CH, body)


def icon_attack(variant):
    # a light centre for the dark attack number, a claw-marked rim around it
    rim, rim_dark = (RED, '#b8322a') if variant == 'plain' else (GOLD, AMBER)
    defs = radial('rim', rim, rim_dark, 64, 50, 70) + radial('mid', '#fffdf6', '#f6e6c8', 64, 56, 46)
    b = ''
    if variant == 'powered':
        for a in range(0, 360, 30):
            r = math.radians(a)
            b += (f'<path d="M{64 + 50 * math.cos(r - 0.12):.1f} {64 + 50 * math.sin(r - 0.12):.1f} L{64 + 64 * math.cos(r):.1f} {64 + 64 * math.sin(r):.1f} '
                  f'L{64 + 50 * math.cos(r + 0.12):.1f} {64 + 50 * math.sin(r + 0.12):.1f} Z" fill="{GOLD}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    b += f'<circle cx="64" cy="64" r="56" fill="url(#rim)" stroke="{INK}" stroke-width="7"/>'
    b += f'<circle cx="64" cy="64" r="40" fill="url(#mid)" stroke="{INK}" stroke-width="5"/>'
    # three claw tips raking the rim at the top right
    for i in range(3):
        a0 = math.radians(-80 + i * 22)
        x0, y0 = 64 + 58 * math.cos(a0), 64 + 58 * math.sin(a0)
        x1, y1 = 64 + 44 * math.cos(a0 + 0.35), 64 + 44 * math.sin(a0 + 0.35)
        b += f'<path d="M{x0:.1f} {y0:.1f} L{x1:.1f} {y1:.1f}" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>'
    b += f'<path d="M30 44 Q44 22 70 18" fill="none" stroke="#ffffff" stroke-opacity="0.45" stroke-width="6" stroke-linecap="round"/>'
    return svg(128, 128, b, defs)


def icon_attack_reduced():
    # laid over the attack icon: the rim washed blue, drips and a down arrow at its edge,
    # the centre left clear for the number
    b = (f'<circle cx="64" cy="64" r="49" fill="none" stroke="#3fa7d6" stroke-opacity="0.75" stroke-width="15"/>'
         f'<path d="M104 78 L104 108 L92 98 M104 108 L116 98" fill="none" stroke="{INK}" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>'
         f'<path d="M104 78 L104 108 L92 98 M104 108 L116 98" fill="none" stroke="#d6f4ff" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>'
         + ''.join(f'<path d="M{x} {y - 12} Q{x + 9} {y} {x} {y + 5} Q{x - 9} {y} {x} {y - 12} Z" fill="#9fe0ff" stroke="{INK}" stroke-width="4"/>'
                   for x, y in ((22, 30), (40, 14), (14, 54))))
    return svg(128, 128, b)


def heart_path(cx, cy, s):
    return (f'M{cx} {cy + 0.9 * s:.1f} C{cx - 1.3 * s:.1f} {cy:.1f} {cx - 1.1 * s:.1f} {cy - 0.95 * s:.1f} {cx - 0.5 * s:.1f} {cy - 0.95 * s:.1f} '
            f'C{cx - 0.15 * s:.1f} {cy - 0.95 * s:.1f} {cx} {cy - 0.7 * s:.1f} {cx} {cy - 0.5 * s:.1f} '
            f'C{cx} {cy - 0.7 * s:.1f} {cx + 0.15 * s:.1f} {cy - 0.95 * s:.1f} {cx + 0.5 * s:.1f} {cy - 0.95 * s:.1f} '
            f'C{cx + 1.1 * s:.1f} {cy - 0.95 * s:.1f} {cx + 1.3 * s:.1f} {cy:.1f} {cx} {cy + 0.9 * s:.1f} Z')


def icon_heart(powered):
    # deep enough that the white health number on it reads
    inner, outer = ('#6cc94a', '#2a7326') if powered else ('#f2606f', '#c02840')
    defs = radial('ic', inner, outer, 64, 48, 70)
    b = ''
    if powered:
        b += f'<path d="{heart_path(64, 66, 64)}" fill="{GOLD}" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
    b += f'<path d="{heart_path(64, 66, 54)}" fill="url(#ic)" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
    b += f'<ellipse cx="40" cy="40" rx="12" ry="8" fill="#ffffff" fill-opacity="0.5" transform="rotate(-30 40 40)"/>'
    return svg(128, 128, b, defs)


def indicator(kind):
    # a small round badge that pops beside the number it changes
    if kind == 'catnip':
        fill, sym = GREEN, (f'<path d="M80 104 Q56 80 80 44 Q104 80 80 104 Z" fill="#b7f08e" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
                            f'<path d="M112 70 L112 40 M100 52 L112 40 L124 52" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>')
    elif kind == 'watergun':
        fill, sym = BLUE, (f'<path d="M76 40 Q104 76 76 104 Q48 76 76 40 Z" fill="#d6f4ff" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
                           f'<path d="M114 44 L114 74 M102 62 L114 74 L126 62" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>')
    else:
        fill, sym = AMBER, (f'<path d="M40 96 L112 60 L120 96 Z" fill="#ffe27a" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
                            f'<circle cx="70" cy="86" r="6" fill="#e6a93a"/>'
                            f'<path d="M114 30 L114 54 M102 42 L126 42" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>')
    b = (f'<circle cx="80" cy="80" r="72" fill="{fill}" stroke="{INK}" stroke-width="8"/>'
         f'<circle cx="80" cy="80" r="60" fill="none" stroke="#ffffff" stroke-width="4" stroke-opacity="0.5"/>' + sym)
    return svg(160, 160, b)


def scratcher_shield():
    # a rope-wrapped guard around the whole card: the Scratching Post protects it
    w, h = 220, 300
    b = (f'<rect x="8" y="8" width="{w - 16}" height="{h - 16}" rx="24" fill="#c98a4a" fill-opacity="0.12" stroke="{INK}" stroke-width="14"/>'
         f'<rect x="8" y="8" width="{w - 16}" height="{h - 16}" rx="24" fill="none" stroke="#e6c089" stroke-width="8"/>')
    for i in range(0, 2 * (w + h) - 64, 22):
        t = i
        if t < w - 48:
            x, y = 24 + t, 8
        elif t < w - 48 + h - 48:
            x, y = w - 8, 24 + t - (w - 48)
        elif t < 2 * (w - 48) + h - 48:
            x, y = w - 24 - (t - (w - 48) - (h - 48)), h - 8
        else:
            x, y = 8, h - 24 - (t - 2 * (w - 48) - (h - 48))
        b += f'<circle cx="{x}" cy="{y}" r="3" fill="#a86b32"/>'
    for cx, cy in ((24, 24), (w - 24, 24), (24, h - 24), (w - 24, h - 24)):
        b += f'<circle cx="{cx}" cy="{cy}" r="16" fill="#8a5a35" stroke="{INK}" stroke-width="5"/>'
    b += (f'<path d="M110 {h - 66} L146 {h - 54} L146 {h - 26} Q146 {h - 10} 110 {h - 2} Q74 {h - 10} 74 {h - 26} L74 {h - 54} Z" fill="{BLUE}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
          f'<path d="M96 {h - 34} L108 {h - 22} L126 {h - 46}" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>')
    return svg(w, h, b)


def outline():
    w, h = 280, 380
    b = glow_rect(22, 22, w - 44, h - 44, 26, '#ffffff', 36, 6, 0.5)
    b += f'<rect x="22" y="22" width="{w - 44}" height="{h - 44}" rx="26" fill="none" stroke="#ffffff" stroke-width="9"/>'
    return svg(w, h, b)


def shimmer(frame, frames=8):
    # a glow around the card with a bright spark running around its rim
    w, h = 240, 320
    b = glow_rect(22, 22, w - 44, h - 44, 24, '#ffe9a0', 30, 5, 0.35)
    per = 2 * (w - 44 + h - 44)
    d = per * frame / frames
    x0, y0, ww, hh = 22, 22, w - 44, h - 44
    if d < ww:
        x, y = x0 + d, y0
    elif d < ww + hh:
        x, y = x0 + ww, y0 + d - ww
    elif d < 2 * ww + hh:
        x, y = x0 + ww - (d - ww - hh), y0 + hh
    else:
        x, y = x0, y0 + hh - (d - 2 * ww - hh)
    defs = radial('spark', '#ffffff', '#ffe9a000', x, y, 40)
    b += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="40" fill="url(#spark)"/>'
    b += star(x, y, 16, '#ffffff', 'none', 0, 4, 0.3)
    return svg(w, h, b, defs)


def clip_polygon(poly, x0, y0, x1, y1):
    def clip(pts, inside, cut):
        out = []
        for i, p in enumerate(pts):
            q = pts[i - 1]
            if inside(p):
                if not inside(q):
                    out.append(cut(q, p))
                out.append(p)
            elif inside(q):
                out.append(cut(q, p))
        return out

    def cx(v):
        return lambda a, b: (v, a[1] + (b[1] - a[1]) * (v - a[0]) / (b[0] - a[0]))

    def cy(v):
        return lambda a, b: (a[0] + (b[0] - a[0]) * (v - a[1]) / (b[1] - a[1]), v)
    for inside, cut in ((lambda p: p[0] >= x0, cx(x0)), (lambda p: p[0] <= x1, cx(x1)),
                        (lambda p: p[1] >= y0, cy(y0)), (lambda p: p[1] <= y1, cy(y1))):
        poly = clip(poly, inside, cut)
        if not poly:
            break
    return poly


def shine(frame, frames=8):
    # a diagonal band of light sweeping across the card's face
    w, h = CW, CH
    t = -0.35 + 1.7 * frame / (frames - 1)
    cxp = t * (w + h)
    band = []
    for width, op in ((70, 0.18), (36, 0.3), (14, 0.45)):
        poly = [(cxp - width - h * 0.6, h), (cxp - h * 0.6 + width, h), (cxp + width, 0), (cxp - width, 0)]
        p = clip_polygon(poly, 14, 14, w - 14, h - 14)
        if len(p) >= 3:
            band.append(f'<polygon points="{" ".join(f"{x:.1f},{y:.1f}" for x, y in p)}" fill="#ffffff" fill-opacity="{op}"/>')
    edge = f'<rect x="8" y="8" width="{w - 16}" height="{h - 16}" rx="20" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="6"/>'
    return svg(w, h, edge + ''.join(band))


def z_letter(x, y, s, sw):
    return (f'<path d="M{x} {y} L{x + s} {y} L{x} {y + s} L{x + s} {y + s}" fill="none" stroke="{INK}" stroke-width="{sw + 6}" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M{x} {y} L{x + s} {y} L{x} {y + s} L{x + s} {y + s}" fill="none" stroke="#bfe3ff" stroke-width="{sw}" stroke-linecap="round" stroke-linejoin="round"/>')


def sleep(frame):
    zs = [(18, 80, 30, 8), (56, 44, 38, 9), (90, 8, 30, 8)]
    return svg(128, 128, ''.join(z_letter(*z) for z in zs[:frame]))


def death_mark():
    # a fish skeleton on a dusky badge: this cat is out
    defs = radial('bg', '#8a7f99', '#3e3650', 128, 110, 150)
    b = (f'<circle cx="128" cy="128" r="116" fill="url(#bg)" fill-opacity="0.85" stroke="{INK}" stroke-width="8"/>'
         f'<path d="M60 128 L176 128" stroke="#ffffff" stroke-width="10" stroke-linecap="round"/>'
         + ''.join(f'<path d="M{x} 98 Q{x + 8} 128 {x} 158" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>' for x in (84, 108, 132, 154))
         + f'<path d="M176 128 L214 96 L206 128 L214 160 Z" fill="#ffffff" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>'
         f'<path d="M60 128 Q44 98 28 114 Q36 128 28 142 Q44 158 60 128 Z" fill="#ffffff" stroke="{INK}" stroke-width="4"/>'
         f'<path d="M34 120 L44 130 M44 120 L34 130" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>')
    return svg(256, 256, b, defs)


def scratch_mark():
    b = ''
    for dx in (-46, 0, 46):
        p = f'M{70 + dx} 40 Q{110 + dx} 120 {170 + dx} 210'
        b += f'<path d="{p}" fill="none" stroke="{INK}" stroke-width="26" stroke-linecap="round" stroke-opacity="0.6"/>'
        b += f'<path d="{p}" fill="none" stroke="#d8263a" stroke-width="16" stroke-linecap="round"/>'
        b += f'<path d="M{76 + dx} 52 Q{108 + dx} 116 {150 + dx} 180" fill="none" stroke="#ff8a8a" stroke-width="5" stroke-linecap="round"/>'
    return svg(240, 240, b)


def arrow_base():
    return svg(128, 128, f'<circle cx="64" cy="64" r="54" fill="{RED}" stroke="{INK}" stroke-width="8"/>' + paw(64, 70, 17, '#ffffff'))


def arrow_stem():
    defs = linear('st', '#ff8a6a', RED, 0, 0, 0, 48)
    b = (f'<rect x="8" y="0" width="32" height="1152" fill="url(#st)"/>'
         f'<rect x="8" y="0" width="4" height="1152" fill="{INK}"/><rect x="36" y="0" width="4" height="1152" fill="{INK}"/>')
    b += ''.join(f'<rect x="18" y="{y}" width="12" height="40" rx="6" fill="#ffffff" fill-opacity="0.6"/>' for y in range(20, 1152, 96))
    return svg(48, 1152, b, defs)


def arrow_tip(fill=RED, light='#ff8a6a'):
    b = (f'<path d="M80 10 L150 120 Q80 96 10 120 Z" fill="{fill}" stroke="{INK}" stroke-width="9" stroke-linejoin="round"/>'
         f'<path d="M80 34 L120 100 Q80 88 40 100 Z" fill="{light}"/>')
    return svg(160, 160, b)


# ---------------------------------------------------------------- board

def table():
    w, h = 1600, 900
    defs = (linear('wood', '#b77a47', '#8a5632', 0, h) + radial('felt', '#4f9a6c', '#2c6448', 800, 450, 800)
            + radial('vig', '#00000000', '#0000004d', 800, 450, 950))
    b = f'<rect width="{w}" height="{h}" fill="url(#wood)"/>'
    for i, y in enumerate(range(0, h, 75)):
        b += f'<rect x="0" y="{y}" width="{w}" height="75" fill="{"#000000" if i % 2 else "#ffffff"}" fill-opacity="0.04"/>'
        b += f'<path d="M0 {y} L{w} {y}" stroke="#5e3a22" stroke-width="3" stroke-opacity="0.5"/>'
        for k in range(4):
            x = (i * 397 + k * 431) % w
            b += f'<path d="M{x} {y + 20 + k * 9} q60 -8 130 0 t130 0" fill="none" stroke="#6e4428" stroke-width="2" stroke-opacity="0.35"/>'
    # the mat is wide enough for the decks and their counts at the sides of a 16:9 board
    b += (f'<rect x="140" y="40" width="1320" height="820" rx="60" fill="#3b2416" fill-opacity="0.35"/>'
          f'<rect x="150" y="30" width="1300" height="820" rx="56" fill="url(#felt)" stroke="#e8c26a" stroke-width="10"/>'
          f'<rect x="174" y="54" width="1252" height="772" rx="44" fill="none" stroke="#e8c26a" stroke-width="3" stroke-opacity="0.6" stroke-dasharray="18 12"/>'
          f'<path d="M180 440 L1420 440" stroke="#e8c26a" stroke-width="4" stroke-opacity="0.5" stroke-dasharray="24 16"/>'
          f'<circle cx="800" cy="440" r="70" fill="none" stroke="#e8c26a" stroke-width="4" stroke-opacity="0.5"/>'
          + paw(800, 446, 26, '#e8c26a', 0.35))
    for x, y in ((300, 160), (1300, 720), (1300, 160), (300, 720)):
        b += paw(x, y, 16, '#ffffff', 0.06)
    b += f'<rect width="{w}" height="{h}" fill="url(#vig)"/>'
    return svg(w, h, b, defs)


def slot(w, h, dashed, paw_alpha):
    dash = ' stroke-dasharray="16 10"' if dashed else ''
    b = (f'<rect x="8" y="8" width="{w - 16}" height="{h - 16}" rx="20" fill="#000000" fill-opacity="0.18" stroke="#fff4d6" stroke-opacity="0.75" stroke-width="6"{dash}/>'
         + paw(w / 2, h / 2 + 6, w * 0.13, '#fff4d6', paw_alpha))
    return svg(w, h, b)


def drop_zone(frame=None):
    w, h = 250, 330
    if frame is None:
        b = glow_rect(14, 14, w - 28, h - 28, 22, '#ffe27a', 24, 5, 0.45)
        b += f'<rect x="14" y="14" width="{w - 28}" height="{h - 28}" rx="22" fill="#ffe27a" fill-opacity="0.12" stroke="#ffe27a" stroke-width="6"/>'
        b += (f'<path d="M125 120 L125 200 M95 172 L125 204 L155 172" fill="none" stroke="#ffe27a" stroke-width="12" stroke-linecap="round" stroke-linejoin="round" stroke-opacity="0.8"/>')
        return svg(w, h, b)
    op = (0.25, 0.45, 0.65, 0.45)[frame - 1]
    b = glow_rect(14, 14, w - 28, h - 28, 22, '#fff6c0', 28, 5, op)
    b += f'<rect x="14" y="14" width="{w - 28}" height="{h - 28}" rx="22" fill="#ffffff" fill-opacity="{op * 0.25:.2f}" stroke="#ffffff" stroke-opacity="{op:.2f}" stroke-width="4"/>'
    return svg(w, h, b)


def card_count():
    # a light tag, so the red count on it reads at a glance
    w, h = 160, 120
    b = (f'<rect x="8" y="10" width="{w - 16}" height="{h - 20}" rx="{(h - 20) / 2}" fill="{CREAM}" stroke="{INK}" stroke-width="7"/>'
         f'<rect x="20" y="20" width="{w - 40}" height="16" rx="8" fill="{ORANGE}" fill-opacity="0.35"/>')
    return svg(w, h, b)


def turn_timer():
    w, h = 260, 110
    b = (f'<rect x="6" y="8" width="{w - 12}" height="{h - 16}" rx="{(h - 16) / 2}" fill="{CREAM}" stroke="{INK}" stroke-width="7"/>'
         f'<circle cx="54" cy="55" r="32" fill="{ORANGE}" stroke="{INK}" stroke-width="6"/>'
         f'<path d="M54 55 L54 34 M54 55 L70 62" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>'
         f'<path d="M40 18 L68 18" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>')
    return svg(w, h, b)


def coin(heads):
    face, rim = ('#ffd95a', '#d99a1e') if heads else ('#e4e8ef', '#9aa3b3')
    defs = radial('c', face, rim, 110, 100, 150)
    b = (f'<circle cx="128" cy="128" r="118" fill="{rim}" stroke="{INK}" stroke-width="8"/>'
         f'<circle cx="128" cy="128" r="98" fill="url(#c)" stroke="{INK}" stroke-width="4"/>'
         f'<circle cx="128" cy="128" r="86" fill="none" stroke="#ffffff" stroke-opacity="0.5" stroke-width="4" stroke-dasharray="6 8"/>')
    if heads:
        b += paw(128, 136, 30, INK, 0.85)
    else:
        b += (f'<path d="M70 128 Q110 84 160 120 L196 96 L190 128 L196 160 L160 136 Q110 172 70 128 Z" fill="{INK}" fill-opacity="0.85"/>'
              f'<circle cx="96" cy="122" r="6" fill="#e4e8ef"/>')
    b += f'<ellipse cx="96" cy="72" rx="30" ry="14" fill="#ffffff" fill-opacity="0.35" transform="rotate(-25 96 72)"/>'
    return svg(256, 256, b, defs)


def turn_banner():
    w, h = 1200, 220
    defs = linear('rib', '#ff9a52', DEEP, 30, 190)
    b = (f'<path d="M20 70 L140 70 L140 200 L20 200 L70 135 Z" fill="#a8421f" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>'
         f'<path d="M{w - 20} 70 L{w - 140} 70 L{w - 140} 200 L{w - 20} 200 L{w - 70} 135 Z" fill="#a8421f" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>'
         f'<path d="M100 30 Q600 0 1100 30 L1100 170 Q600 140 100 170 Z" fill="url(#rib)" stroke="{INK}" stroke-width="9" stroke-linejoin="round"/>'
         f'<path d="M120 48 Q600 20 1080 48" fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="8" stroke-linecap="round"/>'
         + paw(170, 104, 20, '#ffffff', 0.5) + paw(w - 170, 104, 20, '#ffffff', 0.5))
    return svg(w, h, b, defs)


def tooltip_panel():
    w, h = 600, 300
    b = (f'<path d="M30 20 L570 20 Q590 20 590 40 L590 230 Q590 250 570 250 L330 250 L300 288 L270 250 L30 250 Q10 250 10 230 L10 40 Q10 20 30 20 Z" '
         f'fill="{CREAM}" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>'
         f'<rect x="30" y="34" width="540" height="16" rx="8" fill="{ORANGE}" fill-opacity="0.5"/>'
         + paw(560, 222, 10, ORANGE, 0.5))
    return svg(w, h, b)


# ---------------------------------------------------------------- particle art

def fx():
    write('fx/sparkle', svg(64, 64, (f'<defs>{radial("g", "#ffffff", "#ffffff00", 32, 32, 30)}</defs><circle cx="32" cy="32" r="30" fill="url(#g)" fill-opacity="0.6"/>'
                                     + star(32, 32, 30, '#ffffff', 'none', 0, 4, 0.22))))
    write('fx/ring', svg(128, 128, ''.join(f'<circle cx="64" cy="64" r="{52 - i * 3}" fill="none" stroke="#ffffff" stroke-width="6" stroke-opacity="{0.9 - i * 0.25:.2f}"/>' for i in range(4))))
    write('fx/splash', svg(64, 64, '<path d="M32 4 Q54 36 32 60 Q10 36 32 4 Z" fill="#ffffff"/><ellipse cx="26" cy="34" rx="5" ry="9" fill="#ffffff" fill-opacity="0.6"/>'))
    puff = radial('g', '#ffffff', '#ffffff00', 64, 64, 62)
    write('fx/smoke', svg(128, 128, '<circle cx="64" cy="64" r="62" fill="url(#g)" fill-opacity="0.8"/><circle cx="48" cy="54" r="30" fill="url(#g)" fill-opacity="0.5"/>', puff))
    write('fx/dust', svg(128, 128, '<circle cx="64" cy="64" r="62" fill="url(#g)" fill-opacity="0.7"/>', puff))
    write('fx/flash', svg(128, 128, '<circle cx="64" cy="64" r="62" fill="url(#g)"/>', puff))


def logo():
    body = (f'<rect x="30" y="40" width="580" height="190" rx="60" fill="{RED}" stroke="{INK}" stroke-width="10"/>'
            f'<rect x="60" y="58" width="520" height="30" rx="15" fill="#ffffff" fill-opacity="0.25"/>'
            + paw(92, 48, 16, GOLD, stroke=INK, sw=4) + paw(548, 48, 16, GOLD, stroke=INK, sw=4))
    # the letters are drawn by the game's text renderer over this plate
    return svg(640, 260, body)


def logo_shine(frame, frames=6):
    # a slanted band of light that sweeps over the top of the logo's plate
    x = 110 + frame * (420 / (frames - 1))
    return svg(640, 260, f'<polygon points="{x - 20:.1f},52 {x + 40:.1f},52 {x + 10:.1f},140 {x - 50:.1f},140" '
                         f'fill="#ffffff" fill-opacity="0.35"/>'
                         f'<polygon points="{x + 52:.1f},52 {x + 70:.1f},52 {x + 40:.1f},140 {x + 22:.1f},140" '
                         f'fill="#ffffff" fill-opacity="0.25"/>')


def round_button():
    return svg(120, 120, f'<circle cx="60" cy="62" r="52" fill="url(#b)" stroke="{INK}" stroke-width="7"/>'
                         f'<ellipse cx="60" cy="34" rx="30" ry="10" fill="#ffffff" fill-opacity="0.3"/>',
               linear('b', '#ffb35c', DEEP, 0, 120))


def icon(kind):
    base = (f'<circle cx="60" cy="60" r="54" fill="{CREAM}" stroke="{INK}" stroke-width="7"/>')
    if kind == 'settings':
        teeth = ''.join(f'<rect x="52" y="16" width="16" height="22" rx="4" fill="{ORANGE}" stroke="{INK}" stroke-width="4" '
                        f'transform="rotate({a} 60 60)"/>' for a in range(0, 360, 45))
        body = teeth + f'<circle cx="60" cy="60" r="28" fill="{ORANGE}" stroke="{INK}" stroke-width="5"/>' \
               f'<circle cx="60" cy="60" r="11" fill="{CREAM}" stroke="{INK}" stroke-width="4"/>'
    elif kind == 'feedback':
        body = (f'<path d="M28 36 h64 a8 8 0 0 1 8 8 v32 a8 8 0 0 1 -8 8 h-34 l-16 14 v-14 h-14 a8 8 0 0 1 -8 -8 v-32 '
                f'a8 8 0 0 1 8 -8 z" fill="{BLUE}" stroke="{INK}" stroke-width="5"/>'
                f'<circle cx="44" cy="60" r="5" fill="{CREAM}"/><circle cx="60" cy="60" r="5" fill="{CREAM}"/>'
                f'<circle cx="76" cy="60" r="5" fill="{CREAM}"/>')
    else:
        body = (f'<path d="M40 40 L80 80 M80 40 L40 80" stroke="{INK}" stroke-width="20" stroke-linecap="round"/>'
                f'<path d="M40 40 L80 80 M80 40 L40 80" stroke="{RED}" stroke-width="10" stroke-linecap="round"/>')
    return svg(120, 120, base + body)


def switch(on):
    track = GREEN if on else '#b8a48c'
    knob_x = 108 if on else 42
    return svg(150, 90, f'<rect x="6" y="12" width="138" height="66" rx="33" fill="{track}" stroke="{INK}" stroke-width="6"/>'
                        f'<circle cx="{knob_x}" cy="45" r="26" fill="{CREAM}" stroke="{INK}" stroke-width="5"/>')


def pip(lit):
    fill = f'url(#p)' if lit else '#e8d3b4'
    defs = linear('p', GOLD, DEEP, 0, 80) if lit else ''
    return svg(34, 80, f'<rect x="3" y="3" width="28" height="74" rx="9" fill="{fill}" stroke="{INK}" stroke-width="4"'
                       f'{"" if lit else " stroke-opacity=0.5"}/>'.replace(' stroke-opacity=0.5', ' stroke-opacity="0.5"'), defs)


def toggle(on):
    if on:
        return svg(270, 110, f'<rect x="5" y="5" width="260" height="100" rx="26" fill="{GOLD}" stroke="{INK}" stroke-width="7"/>'
                             f'<rect x="18" y="14" width="234" height="16" rx="8" fill="#ffffff" fill-opacity="0.35"/>')
    return svg(270, 110, f'<rect x="5" y="5" width="260" height="100" rx="26" fill="{PAPER}" stroke="{INK}" stroke-width="5" stroke-opacity="0.6"/>')


def curtain():
    # a wall of cream paper with a row of paws, covering the change of view
    paws = ''.join(paw(x, y, 26, ORANGE, opacity=0.22) for y in (160, 420, 680) for x in range(140, 1280, 250))
    return svg(1280, 730, f'<rect width="1280" height="730" fill="{NAVY}"/>'
                          f'<rect x="0" y="0" width="1280" height="730" fill="url(#v)"/>' + paws
               + f'<rect x="0" y="0" width="18" height="730" fill="{GOLD}"/><rect x="1262" y="0" width="18" height="730" fill="{GOLD}"/>',
               radial('v', '#3b4f8a', NAVY, 640, 365, 700))


def bar(fill):
    if fill:
        return svg(500, 26, f'<rect x="0" y="0" width="500" height="26" rx="13" fill="url(#f)"/>', linear('f', GOLD, DEEP, 0, 26))
    return svg(520, 44, f'<rect x="3" y="3" width="514" height="38" rx="19" fill="#1d232c" stroke="{CREAM}" stroke-width="5"/>')


def settings_panel():
    return svg(560, 540, f'<rect x="8" y="8" width="544" height="524" rx="46" fill="{CREAM}" stroke="{INK}" stroke-width="10"/>'
                         f'<rect x="40" y="24" width="480" height="18" rx="9" fill="{ORANGE}" fill-opacity="0.35"/>'
                         + paw(500, 488, 18, ORANGE, opacity=0.25) + paw(60, 488, 18, ORANGE, opacity=0.25))


def menus():
    write('ui/logo', logo())
    for i in range(1, 7):
        write(f'ui/logo_shine_{i}', logo_shine(i - 1))
    write('ui/round_button', round_button())
    for kind in ('settings', 'feedback', 'quit'):
        write(f'ui/icon_{kind}', icon(kind))
    write('ui/switch_on', switch(True))
    write('ui/switch_off', switch(False))
    write('ui/pip', pip(True))
    write('ui/pip_slot', pip(False))
    write('ui/toggle', toggle(False))
    write('ui/toggle_on', toggle(True))
    write('ui/curtain', curtain())
    write('ui/bar_fill', bar(True))
    write('ui/bar_frame', bar(False))
    write('ui/settings_panel', settings_panel())


# ---------------------------------------------------------------- conversations

def conversation_panel():
    # a sheet of cream paper with a warm ribbon of stitching, paws in the corners
    return svg(1080, 164, f'<rect x="6" y="10" width="1068" height="148" rx="32" fill="{INK}" fill-opacity="0.25"/>'
                          f'<rect x="6" y="4" width="1068" height="148" rx="32" fill="url(#p)" stroke="{INK}" stroke-width="8"/>'
                          f'<rect x="22" y="19" width="1036" height="118" rx="20" fill="none" stroke="{ORANGE}" stroke-width="4" '
                          f'stroke-dasharray="14 10" stroke-opacity="0.55"/>'
                          + paw(1030, 118, 11, ORANGE, opacity=0.22) + paw(50, 118, 11, ORANGE, opacity=0.22),
               linear('p', CREAM, PAPER, 0, 160))


def name_plate():
    return svg(360, 66, f'<rect x="4" y="6" width="352" height="56" rx="28" fill="url(#n)" stroke="{INK}" stroke-width="6"/>'
                        f'<rect x="24" y="13" width="312" height="12" rx="6" fill="#ffffff" fill-opacity="0.3"/>'
                        + star(30, 34, 11, GOLD, INK, 3) + star(330, 34, 11, GOLD, INK, 3),
               linear('n', '#ffb35c', DEEP, 0, 66))


def tap_marker():
    # a paw that says "tap to go on"
    return svg(56, 56, f'<circle cx="28" cy="28" r="25" fill="{GOLD}" stroke="{INK}" stroke-width="4"/>' + paw(28, 31, 8.5, INK))


def conversation():
    write('dialogue/panel', conversation_panel())
    write('dialogue/name_plate', name_plate())
    write('dialogue/marker', tap_marker())


# ---------------------------------------------------------------- standing figures and backdrops

# each cat's outfit: jacket, its trim, and a mark on the chest
OUTFITS = {
    'luna': ('#2b3a67', GOLD, 'star'),
    'alfie': ('#1d1d26', RED, 'bowtie'),
    'mittens': ('#5d6b32', GOLD, 'medals'),
    'princess': ('#f3a3c0', '#7d9a4c', 'heart'),
    'oscar': ('#3e5a2a', '#222222', 'belt'),
    'snowball': ('#3f6ea8', GOLD, 'chevrons'),
    'cuddles': ('#ffffff', AMBER, 'buttons'),
    'catrat': ('#4b2f6e', '#b8262c', 'sash'),
}


def figure_body(name, c):
    jacket, trim, mark = OUTFITS[name]
    b = []
    # legs and feet in fur below the jacket
    for x in (58, 110):
        b.append(f'<rect x="{x}" y="150" width="30" height="56" rx="12" fill="{c["fur"]}" stroke="{INK}" stroke-width="6"/>')
        b.append(f'<ellipse cx="{x + 15}" cy="206" rx="22" ry="10" fill="{c["muzzle"]}" stroke="{INK}" stroke-width="6"/>')
    b.append(f'<path d="M40 172 Q34 70 70 28 Q96 14 122 28 Q160 70 152 172 Z" fill="{jacket}" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>')
    b.append(f'<path d="M96 30 L96 170" stroke="{INK}" stroke-width="3" stroke-opacity="0.4"/>')
    b.append(f'<path d="M44 150 Q96 164 148 150" fill="none" stroke="{trim}" stroke-width="9" stroke-linecap="round"/>')
    if mark == 'star':
        b.append(star(70, 80, 14, GOLD, INK, 3))
    elif mark == 'bowtie':
        b.append(f'<path d="M96 40 L76 28 L76 54 Z M96 40 L116 28 L116 54 Z" fill="{RED}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
        b.append(f'<path d="M70 30 L96 110 L122 30" fill="none" stroke="#eeeeee" stroke-width="5"/>')
    elif mark == 'medals':
        for i, col in enumerate((RED, GOLD, BLUE)):
            b.append(f'<rect x="{58 + i * 12}" y="66" width="10" height="16" fill="{col}" stroke="{INK}" stroke-width="2"/>')
            b.append(f'<circle cx="{63 + i * 12}" cy="90" r="6" fill="{GOLD}" stroke="{INK}" stroke-width="2"/>')
    elif mark == 'heart':
        b.append(f'<path d="{heart_path(70, 84, 12)}" fill="{RED}" stroke="{INK}" stroke-width="3"/>')
        for x, y in ((120, 60), (130, 120), (60, 130)):
            b.append(f'<ellipse cx="{x}" cy="{y}" rx="12" ry="7" fill="#7d9a4c" fill-opacity="0.7"/>')
    elif mark == 'belt':
        b.append(f'<path d="M48 60 L146 130" stroke="{trim}" stroke-width="12"/>')
        for i in range(4):
            b.append(f'<rect x="{62 + i * 20}" y="{64 + i * 15}" width="8" height="14" fill="{GOLD}" stroke="{INK}" stroke-width="2"/>')
    elif mark == 'chevrons':
        for i in range(3):
            b.append(f'<path d="M56 {70 + i * 10} L70 {60 + i * 10} L84 {70 + i * 10}" fill="none" stroke="{GOLD}" stroke-width="5" stroke-linecap="round"/>')
    elif mark == 'buttons':
        for y in (60, 90, 120):
            b.append(f'<circle cx="80" cy="{y}" r="6" fill="{AMBER}" stroke="{INK}" stroke-width="3"/><circle cx="112" cy="{y}" r="6" fill="{AMBER}" stroke="{INK}" stroke-width="3"/>')
        b.append(f'<path d="M40 40 L60 34 L62 46 Z" fill="{AMBER}" stroke="{INK}" stroke-width="3"/>')
    elif mark == 'sash':
        b.append(f'<path d="M54 36 L150 150 L136 160 L44 52 Z" fill="{trim}" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
        b.append(f'<path d="M110 96 L118 84 L126 96 Z" fill="{GOLD}" stroke="{INK}" stroke-width="2"/>')
    return svg(192, 218, ''.join(b))


def figure_tail(name, c):
    b = [f'<path d="M100 270 Q40 220 70 140 Q92 80 60 24" fill="none" stroke="{INK}" stroke-width="34" stroke-linecap="round"/>',
         f'<path d="M100 270 Q40 220 70 140 Q92 80 60 24" fill="none" stroke="{c["fur"]}" stroke-width="22" stroke-linecap="round"/>']
    if c.get('stripes'):
        for y in (70, 130, 190):
            b.append(f'<path d="M{52 if y < 100 else 58} {y} l24 6" stroke="{c["shade"]}" stroke-width="8" stroke-linecap="round"/>')
    if name == 'catrat':  # the rat's half: a bare pink tip
        b.append(f'<path d="M74 90 Q92 60 60 24" fill="none" stroke="#f0a0a8" stroke-width="12" stroke-linecap="round"/>')
    return svg(180, 280, ''.join(b))


def figure_arm(name, c):
    jacket = OUTFITS[name][0]
    b = [f'<rect x="14" y="6" width="40" height="92" rx="18" fill="{jacket}" stroke="{INK}" stroke-width="6"/>',
         f'<circle cx="34" cy="108" r="20" fill="{c["muzzle"]}" stroke="{INK}" stroke-width="6"/>',
         f'<path d="M26 118 l0 8 M34 120 l0 8 M42 118 l0 8" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>']
    return svg(68, 132, ''.join(b))


def figure_mouth():
    return svg(64, 52, f'<ellipse cx="32" cy="26" rx="26" ry="21" fill="#8e2f3a" stroke="{INK}" stroke-width="5"/>'
                       f'<ellipse cx="32" cy="36" rx="14" ry="8" fill="#f07f98"/>')


def hills(y, color, amp, seed, h=900, w=1600):
    pts = [f'M0 {h} L0 {y}']
    for i in range(9):
        x = (i + 1) * w / 8
        pts.append(f'Q{x - w / 16} {y - amp * (1 + ((seed * (i + 3)) % 5) / 4)} {x} {y}')
    pts.append(f'L{w} {h} Z')
    return f'<path d="{" ".join(pts)}" fill="{color}"/>'


def backdrop(kind):
    """A full-screen scene, quiet in the middle where the board lies over it."""
    w, h = 1600, 900
    skies = {
        'title': ('#ffd9a0', '#f39a6d'), 'luna': ('#2b3a67', '#6d7fb8'), 'mittens': ('#a8d8f0', '#e8f4ff'),
        'princess': ('#ffd3e4', '#ffeef4'), 'oscar': ('#5b6b7a', '#c8d0d8'), 'snowball': ('#cfe9ff', '#ffffff'),
        'cuddles': ('#7fd0f0', '#fff2c8'), 'catrat': ('#2a1f3a', '#5b3a8a'), 'multiplayer': ('#1f6f78', '#7fd6cf'),
    }
    top, bottom = skies[kind]
    defs = linear('sky', top, bottom, 0, h) + radial('calm', '#00000059', '#00000000', 800, 450, 620)
    b = [f'<rect width="{w}" height="{h}" fill="url(#sky)"/>']
    if kind == 'title':  # the agency's headquarters: a warm room with a window and shelves
        b.append(f'<rect x="0" y="600" width="{w}" height="300" fill="#b77a47"/>')
        b.append(f'<rect x="180" y="120" width="300" height="260" rx="18" fill="#9fc3ff" stroke="{INK}" stroke-width="10"/>')
        b.append(f'<path d="M330 120 L330 380 M180 250 L480 250" stroke="{INK}" stroke-width="8"/>')
        for x in (1120, 1260, 1400):
            b.append(f'<rect x="{x}" y="200" width="110" height="16" fill="#8a5632"/>' + paw(x + 55, 180, 12, DEEP, 0.8))
    elif kind == 'luna':  # night over headquarters: moon and stars
        b.append(f'<circle cx="1300" cy="170" r="90" fill="#fff4d0"/><circle cx="1340" cy="140" r="80" fill="{top}"/>')
        for i in range(30):
            b.append(f'<circle cx="{(i * 263) % w}" cy="{(i * 97) % 520}" r="{2 + i % 3}" fill="#ffffff" fill-opacity="0.8"/>')
        b.append(hills(700, '#1c2548', 60, 2))
    elif kind == 'mittens':  # mountains with snowy peaks
        for x0, peak in ((-100, 260), (300, 200), (800, 240), (1250, 180)):
            b.append(f'<path d="M{x0} 760 L{x0 + 280} {peak} L{x0 + 560} 760 Z" fill="#7a8aa0" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')
            b.append(f'<path d="M{x0 + 220} {peak + 90} L{x0 + 280} {peak} L{x0 + 340} {peak + 90} Z" fill="#ffffff"/>')
        b.append(hills(760, '#6c8f3a', 30, 3))
    elif kind == 'princess':  # the catnip forest
        b.append(hills(720, '#7dbf5a', 40, 1))
        for i in range(9):
            x = 60 + i * 190
            b.append(f'<rect x="{x - 14}" y="430" width="28" height="300" fill="#7a5a44"/>')
            b.append(f'<circle cx="{x}" cy="410" r="{90 + (i % 3) * 15}" fill="{LEAF}" stroke="{INK}" stroke-width="6"/>')
            b.append(f'<circle cx="{x + 30}" cy="380" r="14" fill="{PINK}"/>')
    elif kind == 'oscar':  # the city skyline
        for i in range(12):
            x, bh = i * 140, 260 + (i * 137) % 280
            b.append(f'<rect x="{x}" y="{820 - bh}" width="120" height="{bh + 80}" fill="#3b4656" stroke="{INK}" stroke-width="5"/>')
            for wy in range(840 - bh, 800, 60):
                b.append(f'<rect x="{x + 24}" y="{wy}" width="22" height="28" fill="{GOLD}" fill-opacity="0.7"/><rect x="{x + 74}" y="{wy}" width="22" height="28" fill="{GOLD}" fill-opacity="0.4"/>')
    elif kind == 'snowball':  # waterfalls over icy cliffs
        b.append(hills(640, '#b8d8ee', 60, 4))
        for x in (300, 1250):
            b.append(f'<rect x="{x}" y="200" width="90" height="560" fill="{BLUE}" fill-opacity="0.8"/>')
            b.append(f'<path d="M{x + 20} 220 L{x + 20} 740 M{x + 60} 240 L{x + 60} 740" stroke="#ffffff" stroke-width="6" stroke-opacity="0.7"/>')
        b.append(hills(780, '#ffffff', 30, 5))
    elif kind == 'cuddles':  # the tropics: sea, sun and palms
        b.append(f'<circle cx="800" cy="300" r="120" fill="{GOLD}"/>')
        b.append(f'<rect x="0" y="560" width="{w}" height="340" fill="{BLUE}"/>')
        b.append(hills(800, '#f7dca0', 30, 6))
        for x, lean in ((140, 40), (1460, -40)):
            b.append(f'<path d="M{x} 820 Q{x + lean} 600 {x + lean * 2} 420" fill="none" stroke="#7a5a44" stroke-width="26" stroke-linecap="round"/>')
            for a in range(0, 360, 60):
                r = math.radians(a)
                b.append(f'<path d="M{x + lean * 2} 420 q{80 * math.cos(r):.0f} {-40 + 40 * math.sin(r):.0f} {150 * math.cos(r):.0f} {40 * math.sin(r) + 30:.0f}" fill="none" stroke="{LEAF}" stroke-width="22" stroke-linecap="round"/>')
    elif kind == 'catrat':  # the lair: pipes and cheese
        for y in (160, 300):
            b.append(f'<rect x="0" y="{y}" width="{w}" height="40" fill="#3a3448" stroke="{INK}" stroke-width="5"/>')
        b.append(hills(760, '#1a1424', 40, 7))
        for x in (120, 1420):
            b.append(f'<path d="M{x} 760 L{x + 120} 700 L{x + 120} 780 L{x} 820 Z" fill="{GOLD}" stroke="{INK}" stroke-width="5"/><circle cx="{x + 50}" cy="760" r="10" fill="{AMBER}"/>')
    elif kind == 'multiplayer':  # paw prints over a teal field
        for i in range(16):
            b.append(paw((i * 211) % w, 80 + (i * 149) % 760, 26, '#ffffff', 0.12))
    b.append(f'<rect width="{w}" height="{h}" fill="url(#calm)"/>')
    # the felt the cards lie on, plain so every slot reads alike; the figures stand beside it
    b.append(f'<rect x="480" y="44" width="640" height="812" rx="44" fill="#4a9467" stroke="#e8c26a" stroke-width="8"/>'
             f'<rect x="500" y="64" width="600" height="772" rx="32" fill="none" stroke="#e8c26a" stroke-width="3" stroke-opacity="0.6" stroke-dasharray="18 12"/>')
    return svg(w, h, ''.join(b), defs)


def figures():
    for name, c in CATS.items():
        write(f'figure/{name}_head', cat_portrait(name, c, figure=True))
        write(f'figure/{name}_body', figure_body(name, c))
        write(f'figure/{name}_tail', figure_tail(name, c))
        write(f'figure/{name}_arm', figure_arm(name, c))
    write('figure/mouth', figure_mouth())
    for kind in ('title', 'luna', 'mittens', 'princess', 'oscar', 'snowball', 'cuddles', 'catrat', 'multiplayer'):
        write(f'backdrop/{kind}', backdrop(kind))


# ---------------------------------------------------------------- story: tutorial pointer, character sheet

def pointer_paw():
    """Luna's white-socked paw in her navy sleeve, one toe stretched out; the toe's tip, at the top
    centre, is where it points."""
    fur, sock, sleeve = CATS['luna']['fur'], CATS['luna']['muzzle'], OUTFITS['luna'][0]
    shape = ('M72 300 L72 196 Q60 176 58 150 Q52 118 70 104 Q76 92 86 90 L86 40 Q86 14 100 14 Q114 14 114 40 '
             'L114 90 Q126 90 132 100 Q150 112 144 148 Q140 178 128 196 L128 300 Z')
    b = [f'<path d="{shape}" fill="none" stroke="#ffffff" stroke-width="22" stroke-opacity="0.55" stroke-linejoin="round"/>',
         f'<rect x="72" y="190" width="56" height="110" fill="{fur}" stroke="{INK}" stroke-width="7"/>',
         # the pointing toe, then the folded toes and the back of the paw over its root
         f'<path d="M86 100 L86 40 Q86 14 100 14 Q114 14 114 40 L114 100 Z" fill="{sock}" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>',
         f'<path d="M100 30 L100 52" stroke="{fur}" stroke-width="5" stroke-linecap="round"/>',
         f'<ellipse cx="100" cy="150" rx="46" ry="50" fill="{sock}" stroke="{INK}" stroke-width="7"/>']
    for cx, cy in ((68, 124), (132, 124)):
        b.append(f'<circle cx="{cx}" cy="{cy}" r="16" fill="{sock}" stroke="{INK}" stroke-width="6"/>')
    b.append(f'<ellipse cx="100" cy="150" rx="39" ry="43" fill="{sock}"/>')
    b.append(f'<path d="M84 104 Q86 124 84 136 M116 104 Q114 124 116 136" fill="none" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>')
    b.append(f'<ellipse cx="86" cy="160" rx="12" ry="18" fill="#ffffff" fill-opacity="0.6"/>')
    # sleeve with its gold cuff
    b.append(f'<path d="M62 228 L138 228 L138 300 L62 300 Z" fill="{sleeve}" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>')
    b.append(f'<rect x="58" y="220" width="84" height="22" rx="9" fill="{GOLD}" stroke="{INK}" stroke-width="6"/>')
    b.append(star(100, 268, 12, GOLD, INK, 3))
    # little lines beside the tip, so the paw reads as pointing
    for x1, y1, x2, y2 in ((70, 30, 56, 18), (66, 48, 50, 46), (130, 30, 144, 18), (134, 48, 150, 46)):
        b.append(f'<path d="M{x1} {y1} L{x2} {y2}" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>')
        b.append(f'<path d="M{x1} {y1} L{x2} {y2}" stroke="{GOLD}" stroke-width="2.5" stroke-linecap="round"/>')
    return svg(200, 300, ''.join(b))


def split_svg(text):
    """The defs and the body of an SVG written by svg(), to draw it inside another picture."""
    body = text[text.index('>') + 1:text.rindex('</svg>')]
    defs = ''
    if body.startswith('<defs>'):
        end = body.index('</defs>')
        defs, body = body[6:end], body[end + 7:]
    return defs, body


def prefixed(text, prefix):
    """Gives every gradient id of a piece a prefix, so two pieces can share one picture."""
    for id_ in ('bg', 'fur', 'paper', 'band', 'sky', 'calm', 'b'):
        text = text.replace(f'id="{id_}"', f'id="{prefix}{id_}"').replace(f'url(#{id_})', f'url(#{prefix}{id_})')
    return text


SHEET = {
    # opponent: its ability, and the place it was photographed (backdrop sky, ground)
    'mittens': ('litterbox', ('#a8d8f0', '#e8f4ff'), '#7aa95a'),
    'princess': ('catnip', ('#ffd3e4', '#ffeef4'), '#9fcf7a'),
    'oscar': ('watergun', ('#5b6b7a', '#c8d0d8'), '#4e6b3a'),
    'snowball': ('scratchingpost', ('#cfe9ff', '#ffffff'), '#e8f2fa'),
    'cuddles': ('copycat', ('#7fd0f0', '#fff2c8'), '#f1d28a'),
    'catrat': ('cheese', ('#2a1f3a', '#5b3a8a'), '#3a2c4a'),
}


def polaroid(name):
    """A snapshot in a white instant-photo frame, taped at the top: the cat in uniform, from the chest up."""
    c = CATS[name]
    _, (top, bottom), ground = SHEET[name]
    jacket, trim, _ = OUTFITS[name]
    w, h = 300, 360
    defs = (linear('sky', top, bottom, 24, 270) + radial('fur', c['fur'], c['shade'], 128, 110, 110)
            + radial('vignette', '#00000000', '#0000004d', 150, 150, 190))
    b = [f'<rect x="8" y="10" width="{w - 16}" height="{h - 16}" rx="6" fill="#00000033"/>',
         f'<rect x="4" y="4" width="{w - 16}" height="{h - 16}" rx="6" fill="#fdfbf6" stroke="#d8d0c0" stroke-width="3"/>',
         f'<rect x="22" y="22" width="248" height="248" fill="url(#sky)"/>',
         f'<path d="M22 214 Q100 196 170 208 Q230 218 270 204 L270 270 L22 270 Z" fill="{ground}"/>',
         # shoulders in the uniform, then the head, scaled into the frame
         f'<path d="M52 270 Q58 214 146 206 Q234 214 240 270 Z" fill="{jacket}" stroke="{INK}" stroke-width="5"/>',
         f'<path d="M110 214 L146 252 L182 214" fill="none" stroke="{trim}" stroke-width="8" stroke-linecap="round" stroke-linejoin="round"/>',
         f'<g transform="translate(36 18) scale(0.86)">' + ''.join(head_parts(name, c)) + '</g>',
         f'<rect x="22" y="22" width="248" height="248" fill="url(#vignette)"/>',
         f'<path d="M30 30 L120 30 L40 120 Z" fill="#ffffff" fill-opacity="0.18"/>',
         f'<rect x="22" y="22" width="248" height="248" fill="none" stroke="#00000040" stroke-width="2"/>',
         # a scribbled note and the tape that holds the photo to the file
         f'<path d="M60 306 q14 -14 28 0 t28 0 t28 0 M160 300 q10 12 22 0 t20 4 t24 -6" fill="none" stroke="{NAVY}" stroke-width="4" stroke-linecap="round" stroke-opacity="0.8"/>',
         f'<path d="M200 326 L250 318" stroke="{RED}" stroke-width="4" stroke-linecap="round" stroke-opacity="0.8"/>',
         f'<rect x="104" y="-6" width="90" height="30" fill="#f7e9a8" fill-opacity="0.75" transform="rotate(-4 150 10)"/>']
    return svg(w, h, ''.join(b), defs)


def sheet_card(name):
    """The opponent's ability card as it lies on the table: the card frame around the ability's art,
    with the opponent's badge in its band."""
    kind = SHEET[name][0]
    card_defs, card_body = split_svg(card_background(False))
    ability_defs, ability_body = split_svg(ability(kind))
    badge_defs, badge_body = split_svg(cat_portrait(name, CATS[name]))
    defs = prefixed(card_defs, 'c') + prefixed(ability_defs, 'a') + prefixed(badge_defs, 'p')
    frame_end = card_body.rindex('<rect')  # the card's outer line goes over everything
    body = (prefixed(card_body[:frame_end], 'c')
            + f'<g transform="translate(37 40) scale(0.69)">{prefixed(ability_body, "a")}</g>'
            + ''.join(star(x, 290, 11, GOLD, INK, 3) for x in (70, 100, 130))
            + f'<g transform="translate(158 246) scale(0.3)">{prefixed(badge_body, "p")}</g>'
            + card_body[frame_end:])
    return svg(CW, CH, body, defs)


def sheet_folder():
    """The agency's case file the sheet lies in: a manila folder, its tab, a clip and a paw stamp."""
    w, h = 1300, 640
    defs = linear('manila', '#f6d79a', '#e4b768', 0, h)
    b = [f'<path d="M40 90 L40 60 Q40 40 60 40 L380 40 Q398 40 406 56 L420 90 Z" fill="#e4b768" stroke="{INK}" stroke-width="8" stroke-linejoin="round"/>',
         f'<rect x="16" y="84" width="{w - 32}" height="{h - 100}" rx="30" fill="url(#manila)" stroke="{INK}" stroke-width="9"/>',
         f'<rect x="40" y="110" width="{w - 80}" height="{h - 150}" rx="20" fill="none" stroke="#c9964a" stroke-width="4" stroke-dasharray="22 14"/>',
         f'<path d="M60 62 L360 62" stroke="#c9964a" stroke-width="6" stroke-linecap="round"/>']
    # the red stamp: a ring with a paw, a little crooked, as stamps are
    b.append(f'<g transform="rotate(-12 1160 170)"><circle cx="1160" cy="170" r="78" fill="none" stroke="{RED}" stroke-width="10" stroke-opacity="0.7"/>'
             f'<circle cx="1160" cy="170" r="62" fill="none" stroke="{RED}" stroke-width="4" stroke-opacity="0.7"/>'
             + paw(1160, 176, 26, RED, 0.7) + '</g>')
    b.append(f'<path d="M620 60 L620 150 Q620 170 640 170 Q660 170 660 150 L660 80" fill="none" stroke="#8a8f9a" stroke-width="9" stroke-linecap="round"/>')
    return svg(w, h, ''.join(b), defs)


def story_art():
    write('story/pointer_paw', pointer_paw())
    write('story/sheet_folder', sheet_folder())
    for name in SHEET:
        write(f'story/polaroid_{name}', polaroid(name))
        write(f'story/card_{name}', sheet_card(name))

# ---------------------------------------------------------------- online menus

# where each stage sits on the mini map, in map units from its centre (y up), and its colours
MAP_STAGES = {
    'headquarters': ((-205, 45), '#b77a47', GOLD),
    'catnip_forest': ((-120, -80), LEAF, PINK),
    'meowntains': ((-75, 90), '#7a8aa0', WHITE),
    'city': ((10, -25), '#3b4656', GOLD),
    'catscades': ((115, 95), BLUE, WHITE),
    'tropics': ((205, -75), '#7fd0f0', GOLD),
    'catrat': ((215, 50), PURPLE, GOLD),
}
MAP_W, MAP_H = 560, 320


def minimap():
    """A parchment map of the seven stages, joined by a dotted trail."""
    pts = [MAP_STAGES[k][0] for k in ('headquarters', 'meowntains', 'catnip_forest', 'city', 'catscades', 'catrat', 'tropics')]
    trail = ' '.join(f'{"M" if i == 0 else "L"}{x + MAP_W / 2:.0f} {MAP_H / 2 - y:.0f}' for i, (x, y) in enumerate(pts))
    b = [f'<rect x="6" y="6" width="{MAP_W - 12}" height="{MAP_H - 12}" rx="34" fill="url(#parch)" stroke="{INK}" stroke-width="9"/>',
         f'<path d="M40 250 Q140 200 230 240 T420 230 T530 250" fill="none" stroke="{BLUE}" stroke-width="14" stroke-opacity="0.35" stroke-linecap="round"/>',
         f'<path d="{trail}" fill="none" stroke="{INK}" stroke-width="5" stroke-dasharray="4 14" stroke-linecap="round" stroke-opacity="0.55"/>']
    b += [paw(60 + i * 110, 292 - (i % 2) * 240, 10, DEEP, 0.18) for i in range(5)]
    return svg(MAP_W, MAP_H, ''.join(b), radial('parch', '#fff7e6', '#f1d3a0', 280, 160, 330))


def map_tile(kind):
    _, base, accent = MAP_STAGES[kind]
    b = [f'<circle cx="50" cy="50" r="42" fill="{CREAM}" stroke="{INK}" stroke-width="6"/>',
         f'<circle cx="50" cy="50" r="33" fill="{base}"/>']
    if kind == 'headquarters':
        b.append(f'<path d="M28 56 L50 34 L72 56 Z" fill="{DEEP}" stroke="{INK}" stroke-width="3"/><rect x="34" y="55" width="32" height="20" fill="{PAPER}" stroke="{INK}" stroke-width="3"/><rect x="45" y="62" width="10" height="13" fill="{INK}"/>')
    elif kind == 'meowntains':
        b.append(f'<path d="M20 74 L42 36 L54 56 L62 44 L80 74 Z" fill="#566377" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/><path d="M36 46 L42 36 L48 46 Z" fill="{WHITE}"/>')
    elif kind == 'catnip_forest':
        b.append(f'<rect x="46" y="52" width="8" height="22" fill="#7a5a44"/><circle cx="50" cy="44" r="18" fill="#2f7d2c" stroke="{INK}" stroke-width="3"/><circle cx="58" cy="38" r="5" fill="{accent}"/>')
    elif kind == 'city':
        b.append(''.join(f'<rect x="{x}" y="{y}" width="14" height="{76 - y}" fill="#222a36" stroke="{INK}" stroke-width="2"/><rect x="{x + 4}" y="{y + 6}" width="6" height="6" fill="{accent}"/>' for x, y in ((28, 44), (44, 32), (60, 48))))
    elif kind == 'catscades':
        b.append(f'<path d="M24 40 Q50 30 76 40 L76 48 Q50 40 24 48 Z" fill="#d7ecfa"/><rect x="42" y="42" width="16" height="34" fill="{WHITE}" fill-opacity="0.85"/><path d="M46 46 L46 74 M54 46 L54 74" stroke="{BLUE}" stroke-width="2"/>')
    elif kind == 'tropics':
        b.append(f'<circle cx="62" cy="38" r="10" fill="{accent}"/><path d="M20 66 Q50 58 80 66 L80 82 L20 82 Z" fill="#f7dca0"/><path d="M40 70 Q40 52 46 40" fill="none" stroke="#7a5a44" stroke-width="5" stroke-linecap="round"/><path d="M46 40 q-12 -4 -18 6 M46 40 q12 -6 18 4 M46 40 q-2 -10 6 -12" fill="none" stroke="{LEAF}" stroke-width="5" stroke-linecap="round"/>')
    elif kind == 'catrat':
        b.append(f'<path d="M28 66 L66 44 L72 66 Z" fill="{GOLD}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/><circle cx="52" cy="60" r="4" fill="{AMBER}"/><circle cx="62" cy="56" r="3" fill="{AMBER}"/>')
    return svg(100, 100, ''.join(b))


def map_mask():
    # the glow round the chosen stage
    return svg(140, 140, f'<circle cx="70" cy="70" r="60" fill="none" stroke="{GOLD}" stroke-width="12"/>'
                         f'<circle cx="70" cy="70" r="60" fill="none" stroke="{INK}" stroke-width="3" stroke-opacity="0.6"/>'
                         f'<circle cx="70" cy="70" r="68" fill="none" stroke="#ffffff" stroke-width="4" stroke-opacity="0.6"/>'
                         + ''.join(star(70 + 62 * math.cos(math.radians(a)), 70 + 62 * math.sin(math.radians(a)), 9, GOLD, INK, 2)
                                   for a in (-60, 60, 180)))


def ribbon():
    return svg(600, 120, f'<path d="M6 30 L60 30 L40 66 L60 102 L6 102 Z M594 30 L540 30 L560 66 L540 102 L594 102 Z" fill="{DEEP}" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
                         f'<rect x="48" y="10" width="504" height="92" rx="20" fill="url(#r)" stroke="{INK}" stroke-width="7"/>'
                         f'<rect x="70" y="20" width="460" height="14" rx="7" fill="#ffffff" fill-opacity="0.3"/>',
               linear('r', '#ffb35c', DEEP, 0, 110))


def picker_plate():
    return svg(360, 90, f'<rect x="5" y="5" width="350" height="80" rx="40" fill="{CREAM}" stroke="{INK}" stroke-width="6"/>'
                        f'<rect x="30" y="14" width="300" height="12" rx="6" fill="{ORANGE}" fill-opacity="0.3"/>')


def text_field():
    return svg(500, 100, f'<rect x="5" y="5" width="490" height="90" rx="22" fill="#fffaf0" stroke="{INK}" stroke-width="6"/>'
                         f'<rect x="16" y="14" width="468" height="10" rx="5" fill="{INK}" fill-opacity="0.08"/>')


def connecting_badge():
    # a paw in a ring of dots: the overlay's emblem while the match is found
    dots = ''.join(f'<circle cx="{100 + 78 * math.cos(math.radians(a)):.1f}" cy="{100 + 78 * math.sin(math.radians(a)):.1f}" r="{6 + (a // 45) % 3 * 2}" fill="{GOLD}" fill-opacity="{0.4 + (a // 45) * 0.07:.2f}"/>' for a in range(0, 360, 45))
    return svg(200, 200, f'<circle cx="100" cy="100" r="62" fill="{CREAM}" stroke="{INK}" stroke-width="7"/>' + paw(100, 104, 26, ORANGE) + dots)


def online_menus():
    write('ui/minimap', minimap())
    for kind in MAP_STAGES:
        write(f'ui/map_{kind}', map_tile(kind))
    write('ui/map_mask', map_mask())
    write('ui/ribbon', ribbon())
    write('ui/name_plate', picker_plate())
    write('ui/text_field', text_field())
    write('ui/connecting', connecting_badge())


def main():
    figures()
    story_art()
    for name, c in CATS.items():
        write(f'card/portrait_{name}', cat_portrait(name, c))
    for kind in ('litterbox', 'catnip', 'scratchingpost', 'watergun', 'copycat', 'cheese'):
        write(f'card/ability_{kind}', ability(kind))
    write('card/background_awake', card_background(False))
    write('card/background_sleeping', card_background(True))
    write('card/back', card_back())
    write('card/icon_attack', icon_attack('plain'))
    write('card/icon_attack_powered', icon_attack('powered'))
    write('card/icon_attack_reduced', icon_attack_reduced())
    write('card/icon_heart', icon_heart(False))
    write('card/icon_heart_powered', icon_heart(True))
    for kind in ('catnip', 'watergun', 'cheese'):
        write(f'card/indicator_{kind}', indicator(kind))
    write('card/indicator_scratcher_shield', scratcher_shield())
    write('card/outline', outline())
    for i in range(1, 9):
        write(f'card/shimmer_{i}', shimmer(i - 1))
        write(f'card/shine_{i}', shine(i - 1))
    for i in range(1, 4):
        write(f'card/sleep_{i}', sleep(i))
    write('card/death_mark', death_mark())
    write('card/scratch', scratch_mark())
    write('card/arrow_base', arrow_base())
    write('card/arrow_stem', arrow_stem())
    write('card/arrow_tip', arrow_tip())
    write('card/arrow_tip_white', arrow_tip(CREAM, WHITE))
    write('board/table', table())
    write('board/battle_slot', slot(230, 310, True, 0.35))
    write('board/hand_slot', slot(210, 290, False, 0.2))
    write('board/deck', card_back(deck=True))
    write('board/deck_pile', deck_pile())
    write('board/drop_zone', drop_zone())
    for i in range(1, 5):
        write(f'board/drop_zone_shine_{i}', drop_zone(i))
    write('board/card_count', card_count())
    write('board/turn_timer', turn_timer())
    write('board/coin_heads', coin(True))
    write('board/coin_tails', coin(False))
    write('board/turn_banner', turn_banner())
    write('board/tooltip_panel', tooltip_panel())
    fx()
    # interface pieces: a plain square for dims and curtains, a panel and buttons for menus
    write('ui/white', svg(32, 32, '<rect width="32" height="32" fill="#ffffff"/>'))
    write('ui/panel', svg(400, 300, f'<rect x="6" y="6" width="388" height="288" rx="30" fill="{CREAM}" stroke="{INK}" stroke-width="8"/>'
                                    f'<rect x="22" y="20" width="356" height="18" rx="9" fill="{ORANGE}" fill-opacity="0.4"/>'))
    for name, top, bottom in (('ui/button', '#ffb35c', DEEP), ('ui/button_pressed', DEEP, '#b24a1c')):
        write(name, svg(300, 100, f'<rect x="6" y="8" width="288" height="84" rx="42" fill="url(#b)" stroke="{INK}" stroke-width="7"/>'
                        f'<rect x="30" y="18" width="240" height="18" rx="9" fill="#ffffff" fill-opacity="0.3"/>', linear('b', top, bottom, 0, 100)))
    menus()
    conversation()
    online_menus()
    write('app/icon', svg(128, 128, f'<rect x="4" y="4" width="120" height="120" rx="28" fill="{RED}" stroke="{INK}" stroke-width="6"/>'
                             + paw(64, 70, 20, GOLD)))


if __name__ == '__main__':
    main()
