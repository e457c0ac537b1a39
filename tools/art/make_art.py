#!/usr/bin/env python3
"""Writes the game's pictures (data/Art/*.svg) in one style.

Every picture is plain SVG that SDL2_image's built-in loader understands:
paths and basic shapes, groups with transforms, presentation attributes and
linear/radial gradients only. Creatures share one outline colour and width,
flat fills with one shade and one highlight, light from the top left.

usage: tools/art/make_art.py [OUT_DIR]   (default: data/Art next to tools/)
"""
import math
import os
import random
import re
import sys

OUT = '#1b1426'  # the one outline colour
SW = 4           # the one outline width
PICTURES = {}


def picture(name):
    def reg(fn):
        PICTURES[name] = fn
        return fn
    return reg


def f(v):
    """Short number text."""
    s = f'{v:.2f}'.rstrip('0').rstrip('.')
    return '0' if s in ('-0', '') else s


# ---- shape helpers -------------------------------------------------------

def path(d, fill, stroke=OUT, sw=SW, extra=''):
    st = f' stroke="{stroke}" stroke-width="{f(sw)}" stroke-linejoin="round" stroke-linecap="round"' if stroke else ''
    return f'<path d="{d}" fill="{fill}"{st}{extra}/>'


def ell(cx, cy, rx, ry, fill, stroke=OUT, sw=SW, extra=''):
    st = f' stroke="{stroke}" stroke-width="{f(sw)}"' if stroke else ''
    return f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" fill="{fill}"{st}{extra}/>'


def circ(cx, cy, r, fill, stroke=OUT, sw=SW, extra=''):
    st = f' stroke="{stroke}" stroke-width="{f(sw)}"' if stroke else ''
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{fill}"{st}{extra}/>'


def line(d, color, w, extra=''):
    """An open stroke (no fill)."""
    return (f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{f(w)}" '
            f'stroke-linecap="round" stroke-linejoin="round"{extra}/>')


def limb(d, color, w):
    """A thick stroke with the outline around it (bones, legs, tentacles)."""
    return line(d, OUT, w + SW * 2) + line(d, color, w)


def poly(pts):
    return 'M' + ' L'.join(f'{f(x)} {f(y)}' for x, y in pts) + ' Z'


def mirror(d):
    """Mirror a path's absolute coordinates about x = 64 (M/L/Q/C/Z only)."""
    out, idx = [], 0
    for t in re.findall(r'[A-Za-z]|-?[0-9.]+', d):
        if t.isalpha():
            out.append(t)
            idx = 0
        else:
            v = float(t)
            if idx % 2 == 0:
                v = 128 - v
            out.append(f(v))
            idx += 1
    return ' '.join(out)


def shaded(d, base, shade, cx, cy, k=0.9, dx=-3, dy=-4, outline=True):
    """Body in the shade colour, a smaller copy shifted to the light in the
    base colour: leaves a shade crescent on the lower right."""
    s = path(d, shade, stroke=None)
    s += (f'<path d="{d}" fill="{base}" '
          f'transform="translate({f(cx + dx)},{f(cy + dy)}) scale({f(k)}) translate({f(-cx)},{f(-cy)})"/>')
    if outline:
        s += path(d, 'none')
    return s


def outline_only(d):
    return path(d, 'none')


def shadow(cx=64, cy=114, rx=38, ry=7, op=0.38):
    return ell(cx, cy, rx, ry, '#000000', stroke=None, extra=f' fill-opacity="{f(op)}"')


def hl(cx, cy, rx, ry, color='#ffffff', op=0.7, rot=0):
    tr = f' transform="rotate({f(rot)},{f(cx)},{f(cy)})"' if rot else ''
    return ell(cx, cy, rx, ry, color, stroke=None, extra=f' fill-opacity="{f(op)}"{tr}')


def pc(v):
    return f(v * 100) + '%'


def radial(id_, stops, cx=0.5, cy=0.5, r=0.5):
    st = ''.join(f'<stop offset="{f(o)}" stop-color="{c}" stop-opacity="{f(a)}"/>' for o, c, a in stops)
    # the loader reads unitless fractions as user units: give percentages
    return f'<radialGradient id="{id_}" cx="{pc(cx)}" cy="{pc(cy)}" r="{pc(r)}">{st}</radialGradient>'


def linear(id_, stops, x1=0, y1=0, x2=0, y2=1):
    st = ''.join(f'<stop offset="{f(o)}" stop-color="{c}" stop-opacity="{f(a)}"/>' for o, c, a in stops)
    return (f'<linearGradient id="{id_}" x1="{pc(x1)}" y1="{pc(y1)}" x2="{pc(x2)}" y2="{pc(y2)}">'
            f'{st}</linearGradient>')


def glow(cx, cy, r, color, op, gid):
    """A soft round glow; returns (defs, shape)."""
    d = radial(gid, [(0, color, op), (1, color, 0)])
    return d, circ(cx, cy, r, f'url(#{gid})', stroke=None)


def eye(cx, cy, r, iris=OUT, sparkle=True):
    s = ell(cx, cy, r * 0.72, r, iris, stroke=None)
    if sparkle:
        s += circ(cx - r * 0.28, cy - r * 0.4, r * 0.32, '#ffffff', stroke=None)
    return s


def glow_eye(cx, cy, r, color, halo_id):
    d = radial(halo_id, [(0, color, 0.85), (1, color, 0)])
    s = circ(cx, cy, r * 2.6, f'url(#{halo_id})', stroke=None)
    s += circ(cx, cy, r, color, stroke=OUT, sw=2)
    s += circ(cx - r * 0.3, cy - r * 0.3, r * 0.35, '#ffffff', stroke=None)
    return d, s


def aura(color, id_='aura', cy=64, r=64, op=0.6):
    """The demon kings' menacing glow behind them."""
    d = radial(id_, [(0, color, op), (0.6, color, op * 0.5), (1, color, 0)])
    return d, circ(64, cy, r, f'url(#{id_})', stroke=None)


def doc(body, defs=''):
    d = f'<defs>{defs}</defs>' if defs else ''
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">\n'
            f'{d}\n{body}\n</svg>\n')


# ---- the player ----------------------------------------------------------

@picture('slime')
def slime():
    body = 'M64 22 C72 34 106 50 110 82 C113 104 94 112 64 112 C34 112 15 104 18 82 C22 50 56 34 64 22 Z'
    s = shadow(64, 112, 44, 8)
    # sprout: the hero's mark
    s += limb('M64 24 Q62 16 64 8', '#6b4a2a', 3)
    s += path('M64 10 Q52 0 42 8 Q52 16 64 10 Z', '#8be04a')
    s += path('M64 10 Q76 -2 88 6 Q78 16 64 10 Z', '#a6ee5e')
    s += shaded(body, '#46d49a', '#1f9c78', 64, 74, 0.9, -4, -5)
    s += hl(42, 58, 7, 13, rot=35, op=0.75) + hl(34, 78, 3, 4, op=0.6)
    s += eye(50, 76, 9) + eye(80, 76, 9)
    s += hl(38, 92, 7, 4, '#ff7f9c', 0.6) + hl(92, 92, 7, 4, '#ff7f9c', 0.6)
    s += line('M56 92 Q65 101 74 92', OUT, 4)
    return doc(s)


# ---- ordinary monsters ---------------------------------------------------

@picture('monster_1')  # 水史莱姆
def water_slime():
    body = ('M64 34 C94 34 112 62 112 90 C112 100 108 104 100 106 Q96 112 88 108 Q76 114 64 110 '
            'Q52 114 40 108 Q32 112 28 106 C20 104 16 100 16 90 C16 62 34 34 64 34 Z')
    s = shadow(64, 112, 44, 7)
    s += shaded(body, '#4aa6f2', '#2566c0', 64, 78, 0.9, -4, -5)
    s += circ(86, 70, 6, '#bfe3ff', stroke=None, extra=' fill-opacity="0.55"')
    s += circ(78, 96, 3.5, '#bfe3ff', stroke=None, extra=' fill-opacity="0.55"')
    s += circ(94, 86, 2.5, '#bfe3ff', stroke=None, extra=' fill-opacity="0.55"')
    s += hl(40, 56, 6, 11, rot=40, op=0.8)
    # grumpy: slanted brows, small eyes, wavy mouth
    s += eye(48, 78, 7) + eye(80, 78, 7)
    s += line('M36 64 L56 70', OUT, 4.5) + line('M92 64 L72 70', OUT, 4.5)
    s += line('M54 96 Q59 91 64 96 Q69 101 74 96', OUT, 3.5)
    # a drop flying off its head
    s += path('M100 6 C104 14 109 18 109 24 A9 9 0 0 1 91 24 C91 18 96 14 100 6 Z', '#7fc4ff')
    s += hl(97, 22, 2, 3.5, op=0.8)
    return doc(s)


@picture('monster_2')  # 迷城幽灵
def ghost():
    body = ('M64 10 C92 10 106 32 106 58 L106 94 Q100 110 92 98 Q86 88 78 100 Q70 112 64 100 '
            'Q58 88 50 100 Q42 112 36 98 Q28 88 22 98 L22 58 C22 32 36 10 64 10 Z')
    defs, halo = glow(64, 60, 60, '#b9a8ff', 0.35, 'gh')
    s = halo + shadow(64, 118, 28, 5, 0.25)
    s += path('M24 60 Q6 64 8 80 Q16 72 26 74 Z', '#cfc8ef')
    s += path('M104 60 Q122 64 120 80 Q112 72 102 74 Z', '#cfc8ef')
    s += shaded(body, '#e4def8', '#9d92cf', 64, 58, 0.9, -4, -4)
    s += hl(42, 32, 6, 10, rot=30, op=0.9)
    s += ell(50, 50, 8, 11, OUT, stroke=None) + ell(78, 50, 8, 11, OUT, stroke=None)
    s += circ(50, 52, 3, '#7ff3ff', stroke=None) + circ(78, 52, 3, '#7ff3ff', stroke=None)
    s += ell(64, 76, 7, 9, OUT, stroke=None)
    return doc(s, defs)


@picture('monster_3')  # 贪婪宝箱
def mimic():
    s = shadow(64, 112, 44, 7)
    lid = 'M14 46 Q16 14 64 12 Q112 14 114 46 L110 54 L18 54 Z'
    box = 'M22 74 L106 74 L102 110 L26 110 Z'
    mouth = 'M20 52 L108 52 L106 76 L22 76 Z'
    s += path(mouth, '#3a0a18')
    s += ell(50, 62, 5, 4, '#ffe14a', stroke=None) + ell(78, 62, 5, 4, '#ffe14a', stroke=None)
    s += ell(50, 62, 1.6, 3, OUT, stroke=None) + ell(78, 62, 1.6, 3, OUT, stroke=None)
    teeth_top = ''.join(path(poly([(x, 53), (x + 8, 53), (x + 4, 63)]), '#f6f1e2', sw=2)
                        for x in (22, 32, 86, 96))
    teeth_bot = ''.join(path(poly([(x, 75), (x + 8, 75), (x + 4, 66)]), '#f6f1e2', sw=2)
                        for x in (26, 36, 82, 92))
    s += teeth_top + teeth_bot
    s += shaded(box, '#b0693a', '#70401f', 64, 92, 0.9, -3, -3)
    s += shaded(lid, '#b0693a', '#70401f', 64, 34, 0.9, -3, -3)
    for x in (34, 86):
        s += path(f'M{x} 75 L{x + 9} 75 L{x + 8.4} 109 L{x + 0.6} 109 Z', '#f2c14e', sw=3)
        s += path(f'M{x - 1} 22 L{x + 10} 20 L{x + 10} 53 L{x - 1} 53 Z', '#f2c14e', sw=3)
    s += hl(40, 26, 12, 4, '#ffd9a8', 0.5, -8)
    s += path('M56 72 Q54 96 66 100 Q78 96 74 72 Z', '#e5507c', sw=3)
    s += line('M65 78 L65 92', '#a82a54', 2.5)
    return doc(s)


@picture('monster_4')  # 蓝沼蛙
def frog():
    s = shadow(64, 112, 46, 7)
    body = 'M18 100 C12 74 30 50 64 50 C98 50 116 74 110 100 Q64 116 18 100 Z'
    s += path('M14 108 Q10 96 26 94 L36 108 Z', '#2f6fc8')  # feet
    s += path('M114 108 Q118 96 102 94 L92 108 Z', '#2f6fc8')
    s += circ(40, 44, 17, '#3a7fdc') + circ(88, 44, 17, '#3a7fdc')
    s += shaded(body, '#3a7fdc', '#1f4f9c', 64, 84, 0.9, -3, -4)
    s += circ(40, 44, 15, '#3a7fdc', stroke=None) + circ(88, 44, 15, '#3a7fdc', stroke=None)
    s += ell(64, 96, 28, 12, '#bfe0ff', stroke=None)
    s += circ(40, 42, 10, '#fffbe8', sw=3) + circ(88, 42, 10, '#fffbe8', sw=3)
    s += ell(41, 43, 6, 4, OUT, stroke=None) + ell(87, 43, 6, 4, OUT, stroke=None)
    s += circ(38, 40, 2, '#ffffff', stroke=None) + circ(85, 40, 2, '#ffffff', stroke=None)
    s += circ(30, 70, 4, '#2a5fb0', stroke=None) + circ(98, 68, 5, '#2a5fb0', stroke=None)
    s += circ(86, 58, 3, '#2a5fb0', stroke=None)
    s += line('M32 76 Q64 92 96 76', OUT, 4)
    s += hl(32, 38, 4, 6, op=0.6, rot=30) + hl(44, 62, 8, 4, op=0.4, rot=-15)
    return doc(s)


@picture('monster_5')  # 木乃伊
def mummy():
    base, shade, band = '#e4d6ad', '#ad9866', '#9c8656'
    s = shadow(64, 113, 36, 7)
    s += path('M46 92 L60 92 L60 112 L44 112 Z', shade) + path('M68 92 L82 92 L84 112 L68 112 Z', shade)
    s += path('M44 60 L12 66 L12 80 L46 76 Z', base)  # arms reaching
    s += path('M84 60 L116 64 L116 78 L82 76 Z', base)
    torso = 'M40 52 Q64 44 88 52 L86 96 Q64 102 42 96 Z'
    s += shaded(torso, base, shade, 64, 74, 0.9, -3, -3)
    for y in (60, 70, 80, 90):
        s += line(f'M44 {y} L84 {y - 6}', band, 2.5)
    s += line('M18 68 L22 78', band, 2.5) + line('M28 66 L32 77', band, 2.5)
    s += line('M110 66 L106 77', band, 2.5) + line('M100 65 L96 77', band, 2.5)
    s += path('M112 72 Q122 84 116 96 Q114 86 108 80 Z', base, sw=3)  # loose strip
    head = 'M64 12 C80 12 88 24 88 36 C88 50 78 58 64 58 C50 58 40 50 40 36 C40 24 48 12 64 12 Z'
    s += shaded(head, base, shade, 64, 36, 0.9, -3, -3)
    s += line('M42 26 L86 20', band, 2.5) + line('M42 48 L86 42', band, 2.5)
    s += path('M41 32 L87 28 L87 40 L41 44 Z', OUT, stroke=None)
    d1, e1 = glow_eye(74, 34, 4.5, '#ffd23a', 'm5e')
    s += e1 + circ(54, 37, 2.5, '#ffd23a', stroke=None)
    s += hl(50, 20, 6, 3, op=0.7, rot=-10)
    return doc(s, d1)


@picture('monster_6')  # 迷城骷髅
def skeleton():
    bone, shade = '#eee8d8', '#b2a990'
    s = shadow(64, 114, 34, 7)
    s += limb('M56 100 L50 112', bone, 7) + limb('M72 100 L80 112', bone, 7)
    s += limb('M64 64 L64 98', bone, 7)
    for y, w in ((72, 22), (81, 20), (90, 16)):
        s += limb(f'M{64 - w} {y + 5} Q64 {y - 5} {64 + w} {y + 5}', bone, 5)
    s += ell(64, 100, 14, 6, bone)
    s += limb('M42 70 L28 92', bone, 7) + limb('M86 70 L102 86', bone, 7)
    # rusty sword
    s += path('M100 84 L106 30 L112 22 L114 32 L108 86 Z', '#c5cbd6', sw=3)
    s += line('M108 36 L104 78', '#8b93a3', 2)
    s += limb('M94 86 L116 90', '#8a5a2e', 4)
    skull = ('M64 8 C90 8 98 26 96 42 C95 52 90 56 88 60 L86 70 L42 70 L40 60 '
             'C38 56 33 52 32 42 C30 26 38 8 64 8 Z')
    s += shaded(skull, bone, shade, 64, 38, 0.9, -3, -4)
    s += ell(51, 42, 9, 10, OUT, stroke=None) + ell(77, 42, 9, 10, OUT, stroke=None)
    s += circ(52, 44, 3, '#ff4d4d', stroke=None) + circ(76, 44, 3, '#ff4d4d', stroke=None)
    s += path('M64 52 L59 60 L69 60 Z', OUT, stroke=None)
    for x in (52, 58, 64, 70, 76):
        s += line(f'M{x} 63 L{x} 70', OUT, 2.5)
    s += hl(46, 20, 8, 5, op=0.8, rot=-25)
    return doc(s)


@picture('monster_7')  # 剧毒丧尸
def zombie():
    skin, skin_d = '#94c25c', '#5c8a34'
    s = shadow(64, 113, 38, 7)
    s += path('M44 94 L58 94 L56 112 L40 112 Z', '#40365a') + path('M70 94 L84 94 L90 112 L72 112 Z', '#40365a')
    s += path('M42 60 L24 92 L36 96 L50 68 Z', skin)  # hanging arm
    s += path('M84 58 L116 62 L116 76 L82 74 Z', skin)  # reaching arm
    s += path('M116 60 L124 62 L124 78 L116 78 Z', skin, sw=3)
    shirt = 'M38 54 L90 54 L94 100 L84 92 L76 102 L66 92 L56 102 L46 92 L34 100 Z'
    s += shaded(shirt, '#7a4aa3', '#4a2a6e', 64, 76, 0.9, -3, -3)
    s += path('M52 66 L60 62 L58 74 Z', '#4a2a6e', stroke=None)
    s += line('M70 80 L80 78', '#4a2a6e', 2.5)
    head = 'M42 28 Q44 8 68 8 Q92 10 90 32 Q88 54 66 56 Q44 56 42 28 Z'
    s += shaded(head, skin, skin_d, 66, 32, 0.9, -3, -3)
    s += circ(56, 30, 8, '#fffce0', sw=3) + circ(57, 31, 2.5, OUT, stroke=None)
    s += line('M74 26 L84 32 M84 26 L74 32', OUT, 3.5)
    s += path('M54 44 L60 42 L64 46 L70 42 L78 44 L74 50 L58 50 Z', '#3a1a28', sw=3)
    s += line('M46 18 L52 22 M49 16 L48 22', '#3a5020', 2)
    # poison drips
    s += path('M62 50 C64 56 67 58 67 62 A4 4 0 0 1 59 62 C59 58 61 56 62 50 Z', '#7dff3a', sw=2.5)
    s += path('M118 78 C120 84 123 86 123 90 A4 4 0 0 1 115 90 C115 86 117 84 118 78 Z', '#7dff3a', sw=2.5)
    s += circ(20, 40, 4, '#7dff3a', sw=2.5) + circ(100, 24, 3, '#7dff3a', sw=2.5) + circ(28, 24, 2.5, '#7dff3a', sw=2)
    s += hl(52, 16, 7, 3, op=0.6, rot=-20)
    return doc(s)


@picture('monster_8')  # 金刚猪
def boar():
    fur, fur_d = '#b9683c', '#7a3e1e'
    s = shadow(64, 114, 46, 7)
    s += ell(64, 94, 46, 18, fur_d)
    s += path('M30 104 L42 104 L42 114 L28 114 Z', '#3a2418') + path('M86 104 L98 104 L100 114 L86 114 Z', '#3a2418')
    s += path('M30 36 L12 14 L20 44 Z', fur) + path('M98 36 L116 14 L108 44 Z', fur)
    s += path('M28 30 L18 20 L24 38 Z', '#f0a08a', stroke=None) + path('M100 30 L110 20 L104 38 Z', '#f0a08a', stroke=None)
    head = 'M22 52 Q22 22 64 22 Q106 22 106 52 L104 82 Q100 106 64 108 Q28 106 24 82 Z'
    s += shaded(head, fur, fur_d, 64, 64, 0.9, -3, -4)
    s += path('M54 22 L58 10 L64 20 L70 8 L74 22 Z', '#5a2e14', sw=3)  # bristles
    s += path('M38 26 L90 26 L84 46 L44 46 Z', '#9aa8bc')  # iron brow plate
    s += line('M42 30 L86 30', '#d8e0ee', 2)
    s += circ(48, 38, 2.5, '#5a6478', stroke=None) + circ(80, 38, 2.5, '#5a6478', stroke=None)
    s += circ(48, 56, 5, '#ffe14a', sw=3) + circ(80, 56, 5, '#ffe14a', sw=3)
    s += circ(48, 56, 2, OUT, stroke=None) + circ(80, 56, 2, OUT, stroke=None)
    s += line('M38 48 L56 52', OUT, 4) + line('M90 48 L72 52', OUT, 4)
    s += ell(64, 80, 22, 15, '#f0a08a')
    s += ell(56, 80, 4, 6, '#5a2430', stroke=None) + ell(72, 80, 4, 6, '#5a2430', stroke=None)
    s += path('M44 88 Q26 82 28 60 Q36 76 50 80 Z', '#fff1c8')  # tusks
    s += path('M84 88 Q102 82 100 60 Q92 76 78 80 Z', '#fff1c8')
    s += hl(40, 30, 4, 2, op=0.6)
    return doc(s)


@picture('monster_9')  # 牛头人
def minotaur():
    fur, fur_d, horn = '#8e5c3a', '#5a3620', '#f1e6c4'
    s = shadow(64, 114, 42, 7)
    s += path('M46 92 L60 92 L58 112 L42 112 Z', fur_d) + path('M68 92 L82 92 L86 112 L70 112 Z', fur_d)
    s += path('M40 88 L88 88 L84 104 L64 98 L44 104 Z', '#8e2a2a')
    # axe on the right
    s += limb('M104 30 L106 112', '#7a4a24', 5)
    s += path('M104 22 Q124 26 122 48 Q112 40 104 42 Z', '#c9d0dc', sw=3)
    s += path('M104 22 Q86 26 88 48 Q96 40 104 42 Z', '#c9d0dc', sw=3)
    torso = 'M22 58 Q64 44 106 58 L92 94 L36 94 Z'
    s += shaded(torso, fur, fur_d, 64, 74, 0.9, -3, -3)
    s += path('M24 60 L12 90 L26 96 L36 72 Z', fur)
    s += path('M104 60 L112 78 L106 92 L94 76 Z', fur)
    s += circ(106, 86, 7, fur)
    s += line('M50 66 Q64 72 78 66', fur_d, 3) + line('M64 72 L64 88', fur_d, 3)
    s += path('M46 28 Q24 30 10 8 Q32 14 48 20 Z', horn) + path('M82 28 Q104 30 118 8 Q96 14 80 20 Z', horn)
    head = 'M44 30 Q44 14 64 14 Q84 14 84 30 L82 54 Q64 66 46 54 Z'
    s += shaded(head, fur, fur_d, 64, 38, 0.9, -2, -3)
    s += ell(64, 54, 15, 10, '#dcb48c')
    s += ell(58, 54, 2.5, 3.5, OUT, stroke=None) + ell(70, 54, 2.5, 3.5, OUT, stroke=None)
    s += circ(64, 64, 5, 'none', stroke='#f2c14e', sw=3)
    s += path('M48 34 L58 38 L50 40 Z', '#ff3a3a', sw=2) + path('M80 34 L70 38 L78 40 Z', '#ff3a3a', sw=2)
    s += path('M56 14 L60 6 L64 14 L68 4 L72 14 Z', fur_d, sw=3)
    s += hl(50, 22, 4, 2.5, op=0.5) + hl(34, 62, 6, 3, op=0.35, rot=-20)
    return doc(s)


@picture('monster_10')  # 血眼狼人
def werewolf():
    fur, fur_d, fur_l = '#7a7396', '#4a4466', '#aca6c8'
    s = shadow(64, 114, 42, 7)
    s += path('M42 96 L58 96 L54 112 L36 112 Z', fur_d) + path('M70 96 L86 96 L92 112 L74 112 Z', fur_d)
    s += path('M34 112 L30 116 M40 112 L38 117 M46 112 L46 116', 'none', stroke=OUT, sw=3)
    s += path('M82 112 L82 116 M88 112 L90 117 M94 112 L98 116', 'none', stroke=OUT, sw=3)
    torso = 'M28 70 Q64 54 100 70 L88 102 Q64 108 40 102 Z'
    s += shaded(torso, fur, fur_d, 64, 86, 0.9, -3, -3)
    # long arms hanging low, claws out
    arm = 'M34 70 Q16 76 12 98 L20 100 Q24 86 40 82 Z'
    s += path(arm, fur) + path(mirror(arm), fur)
    for x in (6, 13, 20):
        s += path(f'M{x} 96 L{x + 2} 108 L{x + 6} 98 Z', '#f2ecdc', sw=2.5)
        s += path(mirror(f'M{x} 96 L{x + 2} 108 L{x + 6} 98 Z'), '#f2ecdc', sw=2.5)
    s += path(poly([(36, 66), (44, 78), (52, 70), (58, 82), (64, 72), (70, 82), (76, 70), (84, 78), (92, 66)]), fur_l, sw=3)
    s += path('M46 88 Q64 96 82 88', 'none', stroke=fur_d, sw=3)
    head = 'M40 44 L34 8 L52 26 Q64 22 76 26 L94 8 L88 44 Q90 58 80 66 L64 78 L48 66 Q38 58 40 44 Z'
    s += shaded(head, fur, fur_d, 64, 46, 0.9, -2, -3)
    s += path('M40 16 L50 28 L42 34 Z', '#e08aa0', stroke=None) + path('M88 16 L78 28 L86 34 Z', '#e08aa0', stroke=None)
    s += path('M52 52 Q64 46 76 52 L72 68 L64 76 L56 68 Z', fur_l, sw=3)
    s += ell(64, 54, 5, 3.5, OUT, stroke=None)
    s += path('M56 66 L58 74 L60 67 Z', '#ffffff', sw=1.5) + path('M72 66 L70 74 L68 67 Z', '#ffffff', sw=1.5)
    d1 = radial('wre', [(0, '#ff2a3a', 0.9), (1, '#ff2a3a', 0)])
    for x, k in ((50, 1), (78, -1)):
        s += circ(x, 42, 11, 'url(#wre)', stroke=None)
        s += path(poly([(x - 7 * k, 38), (x + 6 * k, 42), (x - 5 * k, 45)]), '#ff2a3a', sw=2)
    s += hl(48, 30, 4, 2.5, op=0.5)
    return doc(s, d1)


@picture('monster_11')  # 蜥蜴战士
def lizard():
    sc, sc_d, belly = '#3caa6c', '#1f6c42', '#f0d27a'
    s = shadow(64, 114, 42, 7)
    s += path('M44 100 Q14 108 6 86 Q20 96 40 88 Z', sc)  # tail
    s += limb('M104 20 L98 114', '#8a5a2e', 5)  # spear
    s += path('M104 4 L110 20 L100 22 Z', '#d0d8e4', sw=3)
    s += path('M50 96 L60 96 L58 112 L46 112 Z', sc_d) + path('M70 96 L80 96 L84 112 L72 112 Z', sc_d)
    torso = 'M42 56 Q64 46 84 56 L86 98 Q64 106 42 98 Z'
    s += shaded(torso, sc, sc_d, 64, 76, 0.9, -3, -3)
    s += path('M56 58 Q64 56 72 58 L74 98 Q64 102 56 98 Z', belly, stroke=None)
    for y in (68, 78, 88):
        s += line(f'M57 {y} L73 {y}', '#c9a44a', 2)
    s += path('M84 60 L98 66 L100 76 L86 74 Z', sc)  # spear arm
    s += circ(100, 70, 6, sc)
    s += path('M48 28 L52 12 L58 24 L62 8 L68 22 L74 10 L76 26 Z', '#e0443a', sw=3)  # crest
    head = 'M44 40 Q44 20 66 20 Q94 22 104 38 Q100 50 72 52 Q50 56 44 40 Z'
    s += shaded(head, sc, sc_d, 70, 36, 0.9, -3, -3)
    s += line('M76 46 Q90 46 100 40', OUT, 3)
    s += circ(66, 32, 6, '#ffe14a', sw=3) + ell(66, 32, 1.6, 4.5, OUT, stroke=None)
    s += circ(96, 34, 1.6, OUT, stroke=None)
    # shield
    s += circ(36, 78, 22, '#8a5a2e') + circ(36, 78, 16, 'none', stroke='#c9d0dc', sw=3)
    s += circ(36, 78, 6, '#c9d0dc', sw=3)
    s += hl(28, 68, 6, 3, op=0.4, rot=-30) + hl(56, 28, 5, 3, op=0.5, rot=-15)
    return doc(s)


@picture('monster_12')  # 鱼人
def fishman():
    sc, sc_d, fin = '#3dbdb0', '#1f7a74', '#ff9a4a'
    s = shadow(64, 114, 40, 7)
    # trident
    s += limb('M104 30 L104 114', '#e0b34a', 4)
    s += limb('M94 16 L94 30 L114 30 L114 16 M104 10 L104 30', '#e0b34a', 4)
    s += path('M48 96 L60 96 L58 112 L42 112 Z', sc_d) + path('M68 96 L80 96 L86 112 L70 112 Z', sc_d)
    s += path('M40 108 L30 114 L46 114 Z', fin, sw=2.5) + path('M84 108 L96 114 L80 114 Z', fin, sw=2.5)
    torso = 'M40 60 Q64 52 88 60 L86 100 Q64 108 42 100 Z'
    s += shaded(torso, sc, sc_d, 64, 80, 0.9, -3, -3)
    for x, y in ((52, 72), (64, 72), (76, 72), (58, 82), (70, 82), (64, 92)):
        s += line(f'M{x - 5} {y} Q{x} {y + 5} {x + 5} {y}', sc_d, 2)
    s += path('M42 64 L24 82 L30 92 L48 74 Z', sc)
    s += path('M22 84 L14 86 L18 96 L28 94 Z', fin, sw=3)
    s += path('M86 64 L98 72 L100 80 L88 76 Z', sc) + circ(102, 76, 6, sc)
    s += path('M44 20 L48 0 L58 12 L64 -2 L72 12 L82 2 L84 22 Z', fin)  # dorsal fin
    s += path('M34 36 L18 26 L22 50 Z', fin) + path('M94 36 L110 26 L106 50 Z', fin)
    head = 'M34 44 Q34 14 64 14 Q94 14 96 42 Q96 62 64 62 Q36 62 34 44 Z'
    s += shaded(head, sc, sc_d, 64, 38, 0.9, -3, -3)
    s += circ(50, 34, 10, '#fffbe8', sw=3) + circ(80, 34, 10, '#fffbe8', sw=3)
    s += circ(52, 35, 4.5, OUT, stroke=None) + circ(78, 35, 4.5, OUT, stroke=None)
    s += circ(50, 33, 1.6, '#ffffff', stroke=None) + circ(76, 33, 1.6, '#ffffff', stroke=None)
    s += path('M48 50 Q64 60 80 50 Q64 54 48 50 Z', '#e0506a', sw=3)
    s += line('M40 46 L44 52 M88 46 L84 52', sc_d, 2.5)
    s += hl(44, 20, 6, 3, op=0.55, rot=-20)
    return doc(s)


@picture('monster_13')  # 触须蘑菇
def mushroom():
    t = '#9a5ac2'
    s = shadow(64, 114, 44, 7)
    for d in ('M52 98 Q30 110 20 98 Q14 88 26 86', 'M76 98 Q98 110 108 98 Q114 88 102 86',
              'M58 102 Q50 114 38 112', 'M70 102 Q80 114 92 112'):
        s += limb(d, t, 8)
    for x, y in ((24, 96), (104, 96), (40, 110), (88, 110)):
        s += circ(x, y, 1.8, '#e3b8ff', stroke=None)
    stem = 'M46 64 L82 64 Q88 94 80 106 L48 106 Q40 94 46 64 Z'
    s += shaded(stem, '#f1e2c8', '#c2a98a', 64, 86, 0.9, -2, -2)
    s += ell(56, 84, 3.5, 5, OUT, stroke=None) + ell(72, 84, 3.5, 5, OUT, stroke=None)
    s += line('M58 96 Q64 92 70 96', OUT, 3)
    cap = 'M8 66 Q10 16 64 14 Q118 16 120 66 Q64 80 8 66 Z'
    s += shaded(cap, '#dc3c5e', '#9a1f40', 64, 46, 0.9, -3, -4)
    s += path('M14 66 Q64 80 114 66 Q64 74 14 66 Z', '#6e1430', stroke=None)
    for x, y, r in ((40, 36, 8), (72, 28, 6), (94, 46, 7), (60, 52, 5), (24, 54, 4)):
        s += ell(x, y, r, r * 0.8, '#ffeed8', sw=2.5)
    s += hl(30, 30, 8, 4, op=0.45, rot=-35)
    return doc(s)


@picture('monster_14')  # 洞穴蜘蛛
def spider():
    body, body_d, leg = '#8a5638', '#54301c', '#6e4228'
    s = shadow(64, 114, 48, 7)
    legs_l = ['M50 76 Q28 60 22 40 L14 30', 'M48 82 Q24 76 12 62 L6 58',
              'M48 88 Q26 94 14 104 L10 112', 'M52 92 Q40 104 36 116']
    for d in legs_l:
        s += limb(d, leg, 6) + limb(mirror(d), leg, 6)
    ab = 'M64 14 C90 14 100 32 100 48 C100 66 84 74 64 74 C44 74 28 66 28 48 C28 32 38 14 64 14 Z'
    s += shaded(ab, body, body_d, 64, 46, 0.9, -3, -4)
    s += path('M64 26 L74 38 L64 46 L54 38 Z M64 48 L72 58 L64 66 L56 58 Z', '#ff8a2a', sw=2.5)
    s += hl(44, 28, 7, 4, op=0.45, rot=-30)
    head = 'M64 68 C80 68 86 78 86 88 C86 98 76 104 64 104 C52 104 42 98 42 88 C42 78 48 68 64 68 Z'
    s += shaded(head, body, body_d, 64, 86, 0.9, -2, -2)
    for x, y, r in ((56, 82, 4.5), (72, 82, 4.5), (50, 90, 3), (78, 90, 3), (60, 74, 2.5), (68, 74, 2.5)):
        s += circ(x, y, r, '#ff3a3a', sw=2) + circ(x - r * 0.3, y - r * 0.3, r * 0.3, '#ffffff', stroke=None)
    s += path('M56 100 Q54 110 60 112 L62 102 Z', '#e8e0d0', sw=2.5)
    s += path('M72 100 Q74 110 68 112 L66 102 Z', '#e8e0d0', sw=2.5)
    return doc(s)


def _ellipse_band(cx, rx, ry, x1, x2, n=10):
    """Polygon of the part of an axis-aligned ellipse at (cx,0) between x1 and x2."""
    xs = [x1 + (x2 - x1) * i / n for i in range(n + 1)]
    h = lambda x: ry * math.sqrt(max(0.0, 1 - ((x - cx) / rx) ** 2))
    top = [(x, -h(x)) for x in xs]
    bot = [(x, h(x)) for x in reversed(xs)]
    return poly(top + bot)


@picture('monster_15')  # 红尾蜂
def wasp():
    y_, blk, red = '#f7c531', '#2a2030', '#e43a3a'
    s = shadow(64, 116, 30, 5, 0.25)
    s += limb('M60 74 L52 96 L56 104', blk, 3) + limb('M70 72 L68 96 L74 102', blk, 3)
    s += limb('M78 68 L86 92 L92 96', blk, 3)
    # abdomen in its own frame: axis along x, rear end to the left
    g = '<g transform="translate(46,76) rotate(-24)">'
    g += path('M-34 -4 L-50 0 L-34 4 Z', OUT, sw=2)  # stinger
    g += ell(0, 0, 34, 20, y_, stroke=None)
    g += path(_ellipse_band(0, 34, 20, -34, -18), red, stroke=None)
    for a, b in ((-12, -5), (2, 9), (15, 21)):
        g += path(_ellipse_band(0, 34, 20, a, b), blk, stroke=None)
    g += ell(6, -9, 14, 4, '#ffffff', stroke=None, extra=' fill-opacity="0.5"')
    g += ell(0, 0, 34, 20, 'none')
    g += '</g>'
    s += g
    s += circ(78, 58, 14, '#5a4030')
    s += hl(74, 53, 5, 3, op=0.4)
    # wings
    s += ell(62, 30, 26, 11, '#dff4ff', extra=' fill-opacity="0.75" transform="rotate(-30,62,30)"', sw=3)
    s += ell(84, 26, 20, 9, '#dff4ff', extra=' fill-opacity="0.75" transform="rotate(-70,84,26)"', sw=3)
    s += line('M58 34 L76 44', '#9ec6de', 2)
    s += line('M104 40 L112 14 M108 42 L122 22', OUT, 3)
    s += circ(100, 50, 14, y_)
    s += ell(104, 46, 7, 9, blk, stroke=None)
    s += circ(102, 42, 2.2, '#ffffff', stroke=None)
    s += path('M104 62 L110 70 L100 66 Z', blk, sw=2)
    return doc(s)


@picture('monster_16')  # 石巨人
def stone_giant():
    st, st_d, moss = '#8f8b80', '#5c5950', '#74a048'
    s = shadow(64, 114, 50, 8)
    s += path('M42 92 L58 92 L58 112 L38 112 Z', st_d) + path('M70 92 L86 92 L90 112 L70 112 Z', st_d)
    body = 'M28 44 L50 32 L78 32 L100 44 L96 86 L78 98 L50 98 L32 86 Z'
    s += shaded(body, st, st_d, 64, 66, 0.9, -3, -4)
    s += path('M30 48 L12 58 L8 84 L24 86 L34 66 Z', st)  # arms
    s += path('M98 48 L116 58 L120 84 L104 86 L94 66 Z', st)
    s += path('M4 84 L26 82 L30 104 L14 110 L2 100 Z', st)  # fists
    s += path('M124 84 L102 82 L98 104 L114 110 L126 100 Z', st)
    s += line('M50 52 L58 64 L54 76 M78 58 L72 70 L80 82', st_d, 2.5)
    s += line('M10 92 L20 96 M118 92 L108 96', st_d, 2.5)
    s += path('M28 46 Q38 38 50 34 L46 42 Q36 44 32 50 Z', moss, sw=2.5)
    s += path('M100 46 Q90 38 80 34 L82 42 Q92 44 96 50 Z', moss, sw=2.5)
    head = 'M50 20 L62 12 L78 16 L82 34 L66 42 L48 36 Z'
    s += shaded(head, st, st_d, 64, 27, 0.9, -2, -2)
    s += path('M54 26 L62 28 L56 31 Z', '#ffb13b', sw=2) + path('M76 26 L68 28 L74 31 Z', '#ffb13b', sw=2)
    s += hl(40, 50, 6, 3, op=0.45, rot=-25) + hl(58, 18, 4, 2, op=0.5)
    return doc(s)


@picture('monster_17')  # 石像鬼
def gargoyle():
    st, st_d, mem = '#7d8aa8', '#4e5874', '#5f6a8a'
    s = shadow(64, 114, 40, 7)
    wing = 'M50 54 L10 14 L14 38 L2 44 L14 56 L4 70 L20 72 L40 78 Z'
    s += path(wing, mem) + path(mirror(wing), mem)
    s += line('M48 58 L14 40 M46 64 L16 58', st_d, 2.5)
    s += line(mirror('M48 58 L14 40 M46 64 L16 58'), st_d, 2.5)
    s += path('M76 98 Q104 104 112 90 Q112 104 96 110 Q84 112 76 106 Z', st)  # tail
    s += path('M108 88 L118 84 L114 96 Z', st, sw=3)
    body = 'M44 60 Q64 48 84 60 L88 98 L40 98 Z'
    s += shaded(body, st, st_d, 64, 78, 0.9, -3, -3)
    s += path('M36 84 Q30 100 38 110 L56 110 L54 96 Z', st)  # crouched legs
    s += path('M92 84 Q98 100 90 110 L72 110 L74 96 Z', st)
    s += line('M40 110 L38 114 M46 110 L46 114 M52 110 L54 114', OUT, 3)
    s += line('M76 110 L74 114 M82 110 L82 114 M88 110 L90 114', OUT, 3)
    s += path('M46 36 Q38 20 42 8 Q48 22 54 28 Z', '#b8c2d8') + path('M82 36 Q90 20 86 8 Q80 22 74 28 Z', '#b8c2d8')
    head = 'M44 40 Q44 24 64 24 Q84 24 84 40 Q84 58 64 62 Q44 58 44 40 Z'
    s += shaded(head, st, st_d, 64, 42, 0.9, -2, -3)
    s += path('M44 36 L32 30 L42 46 Z', st, sw=3) + path('M84 36 L96 30 L86 46 Z', st, sw=3)
    d1 = radial('gge', [(0, '#c4ff5a', 0.9), (1, '#c4ff5a', 0)])
    s += circ(55, 42, 8, 'url(#gge)', stroke=None) + circ(73, 42, 8, 'url(#gge)', stroke=None)
    s += path('M50 40 L60 42 L52 46 Z', '#c4ff5a', sw=2) + path('M78 40 L68 42 L76 46 Z', '#c4ff5a', sw=2)
    s += path('M54 52 L74 52 L70 56 L58 56 Z', OUT, stroke=None)
    s += path('M57 52 L59 56 L61 52 Z M67 52 L69 56 L71 52 Z', '#ffffff', stroke=None)
    s += hl(52, 30, 5, 2.5, op=0.5, rot=-15)
    return doc(s, d1)


@picture('monster_18')  # 魔王护卫
def demon_guard():
    arm, arm_d, gold, red = '#5a5488', '#35305a', '#e6b84a', '#c42a3a'
    s = shadow(64, 114, 42, 7)
    s += path('M32 52 L96 52 L106 110 L22 110 Z', '#8a1a2a')  # cape
    s += limb('M106 8 L106 114', '#4a3a2a', 5)  # halberd
    s += path('M106 14 Q124 18 124 36 Q114 32 106 36 Z', '#c9d0dc', sw=3)
    s += path('M106 2 L110 14 L102 14 Z', '#c9d0dc', sw=2.5)
    s += path('M46 92 L60 92 L60 112 L44 112 Z', arm_d) + path('M68 92 L82 92 L84 112 L68 112 Z', arm_d)
    torso = 'M40 50 Q64 42 88 50 L84 94 L44 94 Z'
    s += shaded(torso, arm, arm_d, 64, 72, 0.9, -3, -3)
    s += line('M46 56 Q64 62 82 56', gold, 3) + path('M64 64 L70 74 L64 84 L58 74 Z', red, sw=2.5)
    s += path('M30 52 L18 84 L30 88 L40 62 Z', arm)
    s += path('M98 52 L106 70 L104 76 L92 62 Z', arm) + circ(106, 72, 6, arm_d)
    s += ell(36, 52, 12, 9, arm) + ell(92, 52, 12, 9, arm)
    s += path('M28 46 L24 36 L34 44 Z', gold, sw=2.5) + path('M100 46 L104 36 L94 44 Z', gold, sw=2.5)
    s += path('M64 10 Q74 -2 84 6 Q76 10 70 16 Z', red, sw=3)  # plume
    s += path('M48 22 Q34 14 32 2 Q42 12 52 14 Z', gold, sw=3) + path('M80 22 Q94 14 96 2 Q86 12 76 14 Z', gold, sw=3)
    helm = 'M46 22 Q64 8 82 22 L84 46 Q64 54 44 46 Z'
    s += shaded(helm, arm, arm_d, 64, 32, 0.9, -2, -3)
    s += path('M48 30 L80 30 L78 36 L50 36 Z', OUT, stroke=None)
    d1 = radial('dge', [(0, '#ff3040', 0.9), (1, '#ff3040', 0)])
    s += ell(64, 33, 22, 8, 'url(#dge)', stroke=None)
    s += line('M54 33 L60 33 M68 33 L74 33', '#ff5a5a', 2.5)
    s += line('M64 38 L64 48', gold, 2.5)
    s += hl(54, 18, 5, 2.5, op=0.5, rot=-20)
    return doc(s, d1)


# ---- demon kings ---------------------------------------------------------

@picture('king_99')  # 深渊之眼
def abyss_eye():
    defs, a = aura('#b02aff', 'k99a', 56)
    s = a + shadow(64, 118, 34, 6, 0.3)
    t = '#6a2a8a'
    for d in ('M44 80 Q30 100 14 98 Q4 96 8 86', 'M54 86 Q48 106 34 116', 'M64 88 Q66 104 58 120',
              'M74 86 Q82 106 96 114', 'M84 80 Q100 98 114 96 Q124 92 118 84'):
        s += limb(d, t, 8)
    for x, y in ((10, 88), (34, 114), (58, 118), (96, 112), (118, 86)):
        s += circ(x, y, 2, '#e79bff', stroke=None)
    for ang in range(0, 360, 30):
        r1, r2 = 44, 56
        a1, a2, a3 = math.radians(ang - 8), math.radians(ang), math.radians(ang + 8)
        s += path(poly([(64 + r1 * math.cos(a1), 52 + r1 * math.sin(a1)), (64 + r2 * math.cos(a2), 52 + r2 * math.sin(a2)),
                        (64 + r1 * math.cos(a3), 52 + r1 * math.sin(a3))]), '#4a1a66', sw=3)
    s += circ(64, 52, 46, '#5a2276')
    s += circ(64, 52, 37, '#f4dde6', sw=3)
    s += ell(72, 60, 30, 26, '#d9b4c4', stroke=None, extra=' fill-opacity="0.6"')
    for d in ('M32 44 Q40 46 42 54', 'M36 70 Q44 66 48 72', 'M94 38 Q88 44 90 50', 'M92 72 Q86 68 82 74'):
        s += line(d, '#d23a5a', 2)
    defs += radial('k99i', [(0, '#ff7ab0', 1), (0.6, '#c0186a', 1), (1, '#5a0a3a', 1)])
    s += circ(64, 52, 20, 'url(#k99i)', sw=3)
    s += ell(64, 52, 5, 17, '#12060e', stroke=None)
    s += circ(56, 42, 5, '#ffffff', stroke=None, extra=' fill-opacity="0.85"')
    s += hl(44, 28, 8, 4, op=0.6, rot=-35)
    return doc(s, defs)


@picture('king_100')  # 地城死神
def reaper():
    defs, a = aura('#3affd0', 'k100a', 60, op=0.45)
    cl, cl_d = '#41356a', '#231a40'
    s = a + shadow(64, 118, 40, 6, 0.35)
    cloak = ('M64 8 Q96 10 98 48 L104 92 L116 118 L100 110 L92 120 L80 108 L70 120 L60 108 '
             'L48 120 L38 108 L26 118 L32 92 L30 48 Q32 10 64 8 Z')
    s += shaded(cloak, cl, cl_d, 64, 62, 0.9, -3, -4)
    s += path('M42 52 Q64 18 86 52 Q86 68 64 72 Q42 68 42 52 Z', '#0e0a18', sw=3)  # hood opening
    s += path('M52 50 Q52 36 64 36 Q76 36 76 50 Q76 58 70 60 L70 66 L58 66 L58 60 Q52 58 52 50 Z', '#e6e0d0', sw=2.5)
    d1 = radial('k100e', [(0, '#5affe0', 1), (1, '#5affe0', 0)])
    defs += d1
    s += circ(58, 49, 7, 'url(#k100e)', stroke=None) + circ(70, 49, 7, 'url(#k100e)', stroke=None)
    s += circ(58, 49, 3, '#5affe0', stroke=None) + circ(70, 49, 3, '#5affe0', stroke=None)
    s += line('M61 63 L61 66 M64 63 L64 66 M67 63 L67 66', OUT, 1.5)
    # the scythe, held upright at its side, blade over the hood
    s += limb('M102 124 L98 6', '#6a4a30', 6)
    s += path('M100 4 Q58 -4 18 30 Q58 10 100 18 Z', '#d8e0ec', sw=3.5)
    s += line('M92 9 Q60 6 32 22', '#9aa6b8', 2)
    s += ell(99, 70, 7, 6, '#e6e0d0', sw=3) + ell(101, 92, 7, 6, '#e6e0d0', sw=3)
    s += line('M93 68 L97 68 M95 90 L99 90', OUT, 1.5)
    s += hl(46, 24, 6, 3, op=0.35, rot=-30)
    return doc(s, defs)


@picture('king_101')  # 征服者
def conqueror():
    defs, a = aura('#ffb030', 'k101a', 60, op=0.5)
    gold, gold_d, red = '#e6b43c', '#9a6a1a', '#b01e3a'
    s = a + shadow(64, 118, 46, 7)
    cape = 'M30 40 L98 40 L120 116 L8 116 Z'
    s += shaded(cape, red, '#6a0e22', 64, 80, 0.92, -2, -3)
    s += path('M46 90 L60 90 L60 114 L42 114 Z', gold_d) + path('M68 90 L82 90 L86 114 L68 114 Z', gold_d)
    torso = 'M38 46 Q64 36 90 46 L86 94 L42 94 Z'
    s += shaded(torso, gold, gold_d, 64, 68, 0.9, -3, -3)
    s += path('M64 52 L72 62 L64 74 L56 62 Z', '#3ad0ff', sw=2.5)
    s += ell(34, 48, 14, 10, gold) + ell(94, 48, 14, 10, gold)
    s += path('M22 44 L14 32 L30 40 Z', gold, sw=3) + path('M106 44 L114 32 L98 40 Z', gold, sw=3)
    # greatsword planted in front
    s += path('M58 70 L70 70 L68 118 L64 124 L60 118 Z', '#dfe6f0', sw=3.5)
    s += line('M64 74 L64 116', '#9aa6b8', 2)
    s += path('M44 66 L84 66 L84 72 L44 72 Z', gold, sw=3)
    s += path('M60 54 L68 54 L68 66 L60 66 Z', '#5a3a1a', sw=3) + circ(64, 52, 4.5, red, sw=2.5)
    s += ell(52, 66, 8, 6, gold_d) + ell(76, 66, 8, 6, gold_d)  # gauntlets
    helm = 'M44 24 Q64 12 84 24 L84 42 Q64 50 44 42 Z'
    s += shaded(helm, gold, gold_d, 64, 32, 0.9, -2, -2)
    s += path('M44 22 L42 4 L52 16 L58 0 L64 14 L70 0 L76 16 L86 4 L84 22 Q64 14 44 22 Z', gold, sw=3)
    s += circ(64, 14, 3, red, sw=2)
    s += path('M48 30 L80 30 L76 36 L52 36 Z', OUT, stroke=None)
    d1 = radial('k101e', [(0, '#ffffff', 1), (1, '#ffe07a', 0)])
    defs += d1
    s += ell(64, 33, 16, 6, 'url(#k101e)', stroke=None)
    s += hl(52, 22, 6, 2.5, op=0.6, rot=-15) + hl(46, 54, 6, 3, op=0.5, rot=-20)
    return doc(s, defs)


@picture('king_102')  # 地狱三头犬
def cerberus():
    defs, a = aura('#ff5a1a', 'k102a', 60)
    fur, fur_d, fire = '#6e3444', '#3a1822', '#ff7a2a'
    s = a + shadow(64, 118, 50, 7)
    # fiery mane behind the heads
    s += path('M14 60 L8 36 L22 44 L24 20 L38 34 L46 10 L56 28 L64 4 L72 28 L82 10 L90 34 L104 20 '
              'L106 44 L120 36 L114 60 Z', fire, sw=3)
    s += path('M26 58 L26 40 L38 46 L46 24 L56 40 L64 20 L72 40 L82 24 L90 46 L102 40 L102 58 Z', '#ffd23a', stroke=None)
    body = 'M20 76 Q64 56 108 76 L112 110 L16 110 Z'
    s += shaded(body, fur, fur_d, 64, 92, 0.9, -3, -3)
    s += path('M22 108 L38 108 L38 118 L18 118 Z', fur_d) + path('M90 108 L106 108 L110 118 L90 118 Z', fur_d)
    s += line('M22 118 L22 114 M28 118 L28 114 M34 118 L34 114 M94 118 L94 114 M100 118 L100 114 M106 118 L106 114', '#ffffff', 2)

    def head(cx, cy, k, gid):
        g = f'<g transform="translate({f(cx)},{f(cy)}) scale({f(k)})">'
        g += path('M-18 -14 L-22 -32 L-8 -20 Z', fur) + path('M18 -14 L22 -32 L8 -20 Z', fur)
        h = 'M0 -24 Q20 -24 22 -4 Q22 12 14 18 L0 26 L-14 18 Q-22 12 -22 -4 Q-20 -24 0 -24 Z'
        g += shaded(h, fur, fur_d, 0, 0, 0.9, -2, -2)
        g += path('M-10 8 Q0 4 10 8 L8 20 L0 26 L-8 20 Z', '#a8646a', sw=3)
        g += ell(0, 9, 5.5, 3.5, OUT, stroke=None)
        g += path('M-6 20 L-4 26 L-2 21 Z M6 20 L4 26 L2 21 Z', '#ffffff', sw=1.2)
        g += circ(-9, -6, 7, f'url(#{gid})', stroke=None) + circ(9, -6, 7, f'url(#{gid})', stroke=None)
        g += path('M-14 -8 L-4 -5 L-12 -2 Z', '#ffe14a', sw=1.8) + path('M14 -8 L4 -5 L12 -2 Z', '#ffe14a', sw=1.8)
        g += path('M-18 24 L18 24 L16 30 L-16 30 Z', '#8a8a9a', sw=2.5)
        g += circ(-8, 27, 1.6, '#e0e0e8', stroke=None) + circ(8, 27, 1.6, '#e0e0e8', stroke=None)
        return g + '</g>'

    defs += radial('k102e', [(0, '#ffe14a', 0.9), (1, '#ffe14a', 0)])
    s += head(26, 66, 0.95, 'k102e') + head(102, 66, 0.95, 'k102e') + head(64, 50, 1.2, 'k102e')
    return doc(s, defs)


@picture('king_103')  # 倒吊恶魔
def hanged_demon():
    defs, a = aura('#ff2a4a', 'k103a', 64)
    sk, sk_d, wing = '#c83a3e', '#7e1a22', '#4a1a2e'
    s = a + shadow(64, 120, 30, 5, 0.35)
    # chain from above
    for y in range(0, 20, 7):
        s += ell(64, y + 2, 3, 4.5, 'none', stroke='#9aa6b8', sw=2.5)
    # wings hang down, spread
    wl = 'M50 58 L8 40 L12 62 L2 74 L18 80 L14 100 L40 86 Z'
    s += path(wl, wing) + path(mirror(wl), wing)
    s += line('M46 62 L12 56 M44 70 L16 88', '#2a0e1a', 2.5) + line(mirror('M46 62 L12 56 M44 70 L16 88'), '#2a0e1a', 2.5)
    leg = 'M46 22 L58 24 L60 50 L48 50 Z'  # legs up, ankles tied to the chain
    s += path(leg, sk_d) + path(mirror(leg), sk_d)
    s += path('M44 18 L56 20 L58 26 L46 24 Z', '#2a1a1a', sw=2.5) + path(mirror('M44 18 L56 20 L58 26 L46 24 Z'), '#2a1a1a', sw=2.5)
    s += limb('M52 21 L64 22 L76 21', '#b08a4a', 3) + circ(64, 21, 4, '#b08a4a', sw=2.5)
    body = 'M44 46 L84 46 Q88 70 80 82 L48 82 Q40 70 44 46 Z'
    s += shaded(body, sk, sk_d, 64, 64, 0.9, -3, -2)
    s += line('M52 58 Q64 54 76 58 M52 66 Q64 62 76 66', sk_d, 2.5)
    # arms dangling below the head
    s += path('M46 74 L36 104 L44 108 L52 80 Z', sk) + path('M82 74 L92 104 L84 108 L76 80 Z', sk)
    s += path('M34 104 L32 114 L38 108 L40 116 L44 108 Z', sk, sw=2.5) + path('M94 104 L96 114 L90 108 L88 116 L84 108 Z', sk, sw=2.5)
    # head, upside down, horns pointing at the floor
    s += path('M50 102 Q42 114 48 122 Q50 112 56 106 Z', '#efe0c0') + path('M78 102 Q86 114 80 122 Q78 112 72 106 Z', '#efe0c0')
    head = 'M64 80 C78 80 84 88 84 96 C84 106 76 112 64 112 C52 112 44 106 44 96 C44 88 50 80 64 80 Z'
    s += shaded(head, sk, sk_d, 64, 96, 0.9, -2, -2)
    # grin (above the eyes, since it hangs)
    s += path('M52 88 Q64 80 76 88 Q64 92 52 88 Z', '#2a0a10', sw=2.5)
    s += path('M56 87 L58 84 L60 87 Z M68 87 L70 84 L72 87 Z', '#ffffff', stroke=None)
    defs += radial('k103e', [(0, '#ffe14a', 0.9), (1, '#ffe14a', 0)])
    s += circ(56, 100, 7, 'url(#k103e)', stroke=None) + circ(72, 100, 7, 'url(#k103e)', stroke=None)
    s += path('M51 102 L61 98 L59 103 Z', '#ffe14a', sw=1.8) + path('M77 102 L67 98 L69 103 Z', '#ffe14a', sw=1.8)
    s += path('M40 34 Q30 26 36 14 Q40 24 48 26 Z', sk, sw=3)  # tail curling up
    s += hl(52, 52, 4, 6, op=0.4)
    return doc(s, defs)


@picture('king_104')  # 灭世巨龙
def dragon():
    defs, a = aura('#ff3a1a', 'k104a', 60)
    sc, sc_d, mem, belly = '#9a2230', '#5a0e18', '#4e1020', '#e8a050'
    s = a + shadow(64, 118, 50, 7)
    wing = 'M44 60 L4 8 L10 30 L0 40 L12 52 L2 66 L18 74 L8 90 L40 84 Z'
    s += path(wing, mem) + path(mirror(wing), mem)
    s += line('M42 62 L6 12 M40 70 L6 50 M40 78 L12 88', sc_d, 3)
    s += line(mirror('M42 62 L6 12 M40 70 L6 50 M40 78 L12 88'), sc_d, 3)
    body = 'M36 76 Q64 60 92 76 L98 112 L30 112 Z'
    s += shaded(body, sc, sc_d, 64, 92, 0.9, -3, -3)
    s += path('M52 76 Q64 72 76 76 L78 110 L50 110 Z', belly, stroke=None)
    for y in (84, 94, 104):
        s += line(f'M52 {y} L76 {y}', '#b07030', 2)
    s += path('M30 106 L44 106 L44 118 L24 118 Z', sc_d) + path('M84 106 L98 106 L104 118 L84 118 Z', sc_d)
    neck = 'M50 50 L78 50 L76 80 L52 80 Z'
    s += path(neck, sc)
    s += path('M40 28 Q26 14 30 -2 Q38 14 50 20 Z', '#efe0c0') + path('M88 28 Q102 14 98 -2 Q90 14 78 20 Z', '#efe0c0')
    head = 'M40 30 Q40 14 64 14 Q88 14 88 30 L86 48 Q82 66 64 72 Q46 66 42 48 Z'
    s += shaded(head, sc, sc_d, 64, 42, 0.9, -2, -3)
    s += path('M36 34 L24 30 L34 44 Z', sc, sw=3) + path('M92 34 L104 30 L94 44 Z', sc, sw=3)
    s += ell(56, 62, 2.5, 2, OUT, stroke=None) + ell(72, 62, 2.5, 2, OUT, stroke=None)
    defs += radial('k104f', [(0, '#fff3a0', 1), (0.5, '#ffa020', 0.9), (1, '#ff4010', 0)])
    s += path('M52 66 Q64 74 76 66 L74 72 Q64 78 54 72 Z', '#2a0a0a', sw=3)
    s += circ(64, 76, 10, 'url(#k104f)', stroke=None)
    defs += radial('k104e', [(0, '#ffe14a', 0.9), (1, '#ffe14a', 0)])
    s += circ(52, 38, 8, 'url(#k104e)', stroke=None) + circ(76, 38, 8, 'url(#k104e)', stroke=None)
    s += path('M46 36 L58 38 L48 42 Z', '#ffe14a', sw=2) + path('M82 36 L70 38 L80 42 Z', '#ffe14a', sw=2)
    s += line('M56 22 L60 30 M72 22 L68 30', sc_d, 2.5)
    s += hl(50, 22, 5, 2.5, op=0.5, rot=-20)
    return doc(s, defs)


@picture('king_105')  # 远古魔像
def ancient_golem():
    defs, a = aura('#3ae0ff', 'k105a', 60, op=0.5)
    st, st_d, gold, rune = '#5e6a7e', '#363e50', '#d8a83a', '#6af6ff'
    s = a + shadow(64, 118, 50, 7)
    # floating shards
    s += path('M12 20 L20 14 L22 26 Z', st, sw=3) + path('M108 14 L118 20 L110 28 Z', st, sw=3)
    s += path('M46 92 L60 92 L60 116 L38 116 Z', st_d) + path('M68 92 L82 92 L90 116 L68 116 Z', st_d)
    s += path('M36 116 L62 116 L62 110 L36 110 Z', gold, sw=3) + path('M66 116 L92 116 L92 110 L66 110 Z', gold, sw=3)
    body = 'M30 36 L98 36 L92 96 L36 96 Z'
    s += shaded(body, st, st_d, 64, 66, 0.92, -3, -3)
    s += path('M30 36 L98 36 L96 46 L32 46 Z', gold, sw=3)
    s += line('M40 56 L52 56 L52 84 M88 56 L76 56 L76 84', rune, 2.5)
    defs += radial('k105c', [(0, '#ffffff', 1), (0.4, rune, 1), (1, rune, 0)])
    s += circ(64, 68, 18, 'url(#k105c)', stroke=None)
    s += path('M64 56 L74 68 L64 80 L54 68 Z', '#bffcff', sw=3)
    # arms: huge square blocks
    s += path('M10 40 L30 40 L32 82 L12 82 Z', st) + path('M118 40 L98 40 L96 82 L116 82 Z', st)
    s += path('M4 82 L34 82 L34 108 L4 108 Z', st) + path('M124 82 L94 82 L94 108 L124 108 Z', st)
    s += line('M10 90 L28 90 M10 98 L28 98 M100 90 L118 90 M100 98 L118 98', st_d, 2.5)
    s += line('M20 50 L20 72 M108 50 L108 72', rune, 2.5)
    s += path('M8 36 L32 36 L32 44 L8 44 Z', gold, sw=3) + path('M120 36 L96 36 L96 44 L120 44 Z', gold, sw=3)
    head = 'M46 10 L82 10 L84 36 L44 36 Z'
    s += shaded(head, st, st_d, 64, 23, 0.9, -2, -2)
    s += path('M56 4 L64 -2 L72 4 L64 12 Z', rune, sw=2.5)
    s += path('M50 20 L78 20 L78 28 L50 28 Z', OUT, stroke=None)
    defs += radial('k105e', [(0, rune, 1), (1, rune, 0)])
    s += ell(64, 24, 14, 7, 'url(#k105e)', stroke=None) + circ(64, 24, 3.5, '#ffffff', stroke=None)
    s += hl(40, 44, 5, 2.5, op=0.4) + hl(52, 14, 4, 2, op=0.5)
    return doc(s, defs)


# ---- map tiles -----------------------------------------------------------

FLOOR_BASE = '#2b2836'
FLOOR_LIGHT = '#34303f'
FLOOR_DARK = '#221f2b'
GROUT = '#1a1822'


def floor_tile(seed, kind):
    """One stone flag per cell, the joint half on each edge so tiles meet."""
    rnd = random.Random(seed)
    s = f'<rect x="0" y="0" width="128" height="128" fill="{GROUT}"/>'
    if kind == 'slab':
        stones = [(3, 3, 122, 122)]
    elif kind == 'split':
        stones = [(3, 3, 122, 58), (3, 67, 56, 58), (65, 67, 60, 58)]
    elif kind == 'four':
        stones = [(3, 3, 58, 58), (67, 3, 58, 58), (3, 67, 58, 58), (67, 67, 58, 58)]
    elif kind == 'bricks':
        stones = [(3, 3, 78, 38), (87, 3, 38, 38), (3, 47, 38, 36), (47, 47, 78, 36), (3, 89, 60, 36), (69, 89, 56, 36)]
    elif kind == 'cobble':
        stones = []
    else:
        stones = [(3, 3, 122, 122)]
    for x, y, w, h in stones:
        tone = rnd.choice([FLOOR_BASE, '#2d2a38', '#29263 3'.replace(' ', '')])
        s += f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="4" fill="{tone}"/>'
        s += f'<path d="M{x + 3} {y + h - 2} L{x + 3} {y + 3} L{x + w - 2} {y + 3}" fill="none" stroke="{FLOOR_LIGHT}" stroke-width="2" stroke-linecap="round"/>'
        s += f'<path d="M{x + 3} {y + h - 1.5} L{x + w - 1.5} {y + h - 1.5} L{x + w - 1.5} {y + 3}" fill="none" stroke="{FLOOR_DARK}" stroke-width="2" stroke-linecap="round"/>'
    if kind == 'cobble':
        # irregular flags on a jittered grid; the outer row stays on the edge
        g = [0, 40, 86, 128]
        pts = [[(g[i] + (rnd.uniform(-9, 9) if 0 < i < 3 else 0), g[j] + (rnd.uniform(-9, 9) if 0 < j < 3 else 0))
                for j in range(4)] for i in range(4)]
        for i in range(3):
            for j in range(3):
                q = [pts[i][j], pts[i + 1][j], pts[i + 1][j + 1], pts[i][j + 1]]
                cx, cy = sum(p[0] for p in q) / 4, sum(p[1] for p in q) / 4
                ins = []
                for x, y in q:
                    d = math.hypot(cx - x, cy - y)
                    ins.append((x + (cx - x) * 5 / d, y + (cy - y) * 5 / d))
                tone = rnd.choice([FLOOR_BASE, '#2e2b39', '#292633'])
                s += path(poly(ins), tone, stroke=tone, sw=3)
                a, b2, c = ins[3], ins[0], ins[1]
                s += line(f'M{f(a[0] + 2)} {f(a[1] - 2)} L{f(b2[0] + 2)} {f(b2[1] + 2)} L{f(c[0] - 2)} {f(c[1] + 2)}',
                          FLOOR_LIGHT, 2)
    return s, rnd


def crack(rnd, x, y, n=4, step=9):
    pts = [(x, y)]
    ang = rnd.uniform(0, math.tau)
    for _ in range(n):
        ang += rnd.uniform(-0.8, 0.8)
        x, y = x + step * math.cos(ang), y + step * math.sin(ang)
        pts.append((x, y))
    d = 'M' + ' L'.join(f'{f(a)} {f(b)}' for a, b in pts)
    return line(d, '#1c1a24', 1.8)


def pebbles(rnd, n, box=(12, 12, 116, 116)):
    s = ''
    for _ in range(n):
        x, y = rnd.uniform(box[0], box[2]), rnd.uniform(box[1], box[3])
        r = rnd.uniform(1.5, 3)
        s += circ(x, y, r, '#3a3646', stroke=None) + circ(x + 0.6, y + 0.8, r * 0.6, '#24212d', stroke=None)
    return s


def floor_svg(i):
    kinds = ['slab', 'four', 'split', 'bricks', 'cobble', 'slab']
    s, rnd = floor_tile(100 + i, kinds[i])
    if i == 0:
        s += crack(rnd, 40, 44, 5) + pebbles(rnd, 3)
    elif i == 1:
        s += crack(rnd, 90, 96, 3) + pebbles(rnd, 2)
    elif i == 2:
        s += crack(rnd, 30, 24, 4) + crack(rnd, 96, 90, 3)
    elif i == 3:
        s += pebbles(rnd, 3)
    elif i == 4:
        s += pebbles(rnd, 2)
    elif i == 5:
        # moss and a worn centre: the rarest look
        s += ell(64, 64, 40, 34, '#2f2b3a', stroke=None, extra=' fill-opacity="0.5"')
        for x, y, r in ((22, 100, 9), (30, 106, 6), (14, 94, 5), (104, 22, 6)):
            s += circ(x, y, r, '#31423a', stroke=None, extra=' fill-opacity="0.7"')
        s += crack(rnd, 70, 60, 5, 8)
    return doc(s)


for _i in range(6):
    PICTURES[f'floor_{_i}'] = (lambda i: (lambda: floor_svg(i)))(_i)


@picture('fog')
def fog():
    defs = radial('fc', [(0, '#363049', 0.55), (0.6, '#2a2639', 0.3), (1, '#1a1726', 0)])
    s = '<rect x="0" y="0" width="128" height="128" fill="#100e18" fill-opacity="0.94"/>'
    rnd = random.Random(7)
    # clouds spread evenly (one per cell of a jittered 4x4 grid), so the
    # repeat of side-by-side tiles does not show as stripes
    blobs = [((gx + rnd.uniform(0.1, 0.9)) * 32, (gy + rnd.uniform(0.1, 0.9)) * 32, rnd.uniform(20, 34))
             for gy in range(4) for gx in range(4) if rnd.random() < 0.8]
    for x, y, r in blobs:
        # repeat across the edges so side-by-side tiles continue the cloud
        for dx in (-128, 0, 128):
            for dy in (-128, 0, 128):
                cx, cy = x + dx, y + dy
                if cx + r < 0 or cx - r > 128 or cy + r < 0 or cy - r > 128:
                    continue
                s += circ(cx, cy, r, 'url(#fc)', stroke=None)
    return doc(s, defs)


def rock_base(s_extra=''):
    rock = 'M10 104 Q8 78 26 64 L44 42 Q60 32 78 40 L100 58 Q120 76 118 104 Q64 118 10 104 Z'
    s = shadow(64, 110, 52, 8)
    s += shaded(rock, '#5c5866', '#3a3644', 64, 80, 0.9, -3, -4)
    s += line('M30 84 L40 92 M92 88 L102 80 M60 100 L70 104', '#34303e', 2.5)
    s += hl(40, 56, 8, 3, op=0.3, rot=-40)
    return s


def crystal(x, y, h, w, color, light, ang=0):
    """A pointed crystal standing at (x,y), height h, width w."""
    pts = [(-w / 2, 0), (-w / 2, -h * 0.7), (0, -h), (w / 2, -h * 0.7), (w / 2, 0)]
    g = f'<g transform="translate({f(x)},{f(y)}) rotate({f(ang)})">'
    g += path(poly(pts), color, sw=3)
    g += path(poly([(-w / 2 + 1.5, -2), (-w / 2 + 1.5, -h * 0.7), (0, -h + 2), (0, -2)]), light, stroke=None)
    g += path(poly(pts), 'none', sw=3)
    return g + '</g>'


def ore(level):
    colors = {10: ('#94aac4', '#d4e2f2', '#a9c0d8'), 11: ('#3a8cff', '#a8d4ff', '#5aa8ff'),
              12: ('#a04aff', '#e0b8ff', '#c07aff')}[level]
    c, light, glow_c = colors
    defs = ''
    s = ''
    if level >= 11:
        defs = radial('og', [(0, glow_c, 0.7 if level == 12 else 0.45), (1, glow_c, 0)])
        s += circ(64, 66, 58, 'url(#og)', stroke=None)
    s += rock_base()
    sets = {10: [(48, 82, 36, 13, -14), (72, 84, 28, 12, 14), (88, 92, 16, 8, 34)],
            11: [(44, 82, 30, 12, -20), (64, 76, 42, 14, 0), (86, 84, 28, 11, 22)],
            12: [(34, 88, 28, 11, -30), (50, 78, 44, 14, -10), (72, 74, 54, 16, 6), (92, 86, 34, 12, 26),
                 (62, 98, 20, 9, 40)]}[level]
    for x, y, h, w, a in sets:
        s += crystal(x, y, h, w, c, light, a)
    if level == 12:
        for x, y in ((28, 40), (100, 40), (84, 24)):
            s += path(f'M{x} {y - 6} L{x + 2} {y - 2} L{x + 6} {y} L{x + 2} {y + 2} L{x} {y + 6} L{x - 2} {y + 2} '
                      f'L{x - 6} {y} L{x - 2} {y - 2} Z', '#ffffff', stroke=None)
    elif level == 11:
        s += path('M96 40 L98 44 L102 46 L98 48 L96 52 L94 48 L90 46 L94 44 Z', '#ffffff', stroke=None)
    return doc(s, defs)


for _l in (10, 11, 12):
    PICTURES[f'ore_{_l}'] = (lambda l: (lambda: ore(l)))(_l)


WOOD, WOOD_D, GOLD = '#b0693a', '#70401f', '#f2c14e'


@picture('chest')
def chest():
    s = shadow(64, 110, 46, 7)
    box = 'M16 58 L112 58 L108 106 L20 106 Z'
    lid = 'M14 60 Q14 24 64 22 Q114 24 114 60 Z'
    s += shaded(box, WOOD, WOOD_D, 64, 82, 0.92, -3, -3)
    s += shaded(lid, WOOD, WOOD_D, 64, 44, 0.92, -3, -3)
    s += line('M18 44 Q64 36 110 44', WOOD_D, 2.5) + line('M20 82 L108 82', WOOD_D, 2.5)
    for x in (28, 92):
        s += path(f'M{x} 26 L{x + 9} 25 L{x + 9} 105 L{x} 105 Z', GOLD, sw=3)
    s += path('M14 56 L114 56 L114 64 L14 64 Z', GOLD, sw=3)
    s += path('M54 54 L74 54 L74 76 L64 82 L54 76 Z', GOLD, sw=3)
    s += circ(64, 64, 3.5, OUT, stroke=None) + path('M62 64 L66 64 L65 72 L63 72 Z', OUT, stroke=None)
    s += hl(40, 32, 12, 4, '#ffd9a8', 0.5, -10)
    s += path('M100 30 L102 34 L106 36 L102 38 L100 42 L98 38 L94 36 L98 34 Z', '#ffffff', stroke=None)
    return doc(s)


@picture('chest_used')
def chest_used():
    s = shadow(64, 110, 46, 7)
    # lid thrown back: we see its inside, darker planks with the gold rim
    lid_in = 'M20 52 L108 52 L98 20 Q64 8 30 20 Z'
    s += path('M30 20 Q64 8 98 20 L96 12 Q64 0 32 12 Z', WOOD)
    s += path(lid_in, '#6a3a1c')
    for y in (30, 41):
        s += line(f'M{f(30 - (y - 20) * 0.31 + 3)} {y} L{f(98 + (y - 20) * 0.31 - 3)} {y}', '#4a2610', 2.5)
    s += path(lid_in, 'none', stroke=GOLD, sw=3)
    s += path(lid_in, 'none', sw=2)
    s += path('M14 50 L114 50 L110 70 L18 70 Z', '#1a0c10')  # the empty inside
    s += path('M17 52 L111 52 L109 58 L19 58 Z', '#3a2418', stroke=None)
    s += line('M88 56 Q96 61 104 56 M96 56 L96 64 M90 60 L102 60', '#6a6070', 1.2)  # a cobweb
    box = 'M18 66 L110 66 L106 106 L22 106 Z'
    s += shaded(box, WOOD, WOOD_D, 64, 86, 0.92, -3, -3)
    s += line('M22 86 L106 86', WOOD_D, 2.5)
    for x in (28, 92):
        s += path(f'M{x} 66 L{x + 9} 66 L{x + 8.6} 105 L{x + 0.4} 105 Z', GOLD, sw=3)
    s += path('M16 62 L112 62 L112 70 L16 70 Z', GOLD, sw=3)
    s += path('M56 70 L72 70 L72 82 L64 86 L56 82 Z', GOLD, sw=3)
    s += hl(40, 76, 10, 3, '#ffd9a8', 0.4, -6)
    return doc(s)


def fountain(full):
    stone, stone_d = '#8a8fa6', '#565a70'
    defs = ''
    s = shadow(64, 112, 50, 8)
    if full:
        defs += radial('fw', [(0, '#9af0ff', 0.8), (1, '#3ad0ff', 0)])
        s += circ(64, 60, 62, 'url(#fw)', stroke=None)
    basin = 'M10 74 L118 74 Q116 104 64 108 Q12 104 10 74 Z'
    s += shaded(basin, stone, stone_d, 64, 90, 0.92, -3, -3)
    s += line('M30 88 L30 100 M64 92 L64 106 M98 88 L98 100', stone_d, 2.5)
    s += ell(64, 74, 54, 12, '#6a6e86')
    if full:
        defs += linear('fwl', [(0, '#bff6ff', 1), (1, '#2aa6e6', 1)])
        s += ell(64, 75, 47, 8, 'url(#fwl)', stroke=None)
        s += ell(52, 73, 14, 2.5, '#ffffff', stroke=None, extra=' fill-opacity="0.7"')
    else:
        s += ell(64, 75, 47, 8, '#3a3648', stroke=None)
        s += line('M36 74 L46 77 L54 73 M78 76 L90 74', '#24212e', 2)
    # pillar and bowl
    s += path('M54 72 L54 40 L74 40 L74 72 Z', stone)
    s += path('M56 42 L60 42 L60 70 L56 70 Z', '#b0b4c8', stroke=None)
    s += path('M38 34 Q64 48 90 34 L86 28 L42 28 Z', stone)
    s += ell(64, 28, 22, 6, '#6a6e86')
    if full:
        s += ell(64, 28, 18, 4, '#8ae8ff', stroke=None)
        s += path('M64 2 C70 12 72 18 72 22 Q64 28 56 22 C56 18 58 12 64 2 Z', '#c8f8ff', sw=3)
        s += path('M44 30 Q30 40 28 64 M84 30 Q98 40 100 64', 'none', stroke='#8ae8ff', sw=4)
        for x, y in ((24, 20), (104, 16), (96, 50), (30, 48)):
            s += path(f'M{x} {y - 5} L{x + 1.5} {y - 1.5} L{x + 5} {y} L{x + 1.5} {y + 1.5} L{x} {y + 5} '
                      f'L{x - 1.5} {y + 1.5} L{x - 5} {y} L{x - 1.5} {y - 1.5} Z', '#ffffff', stroke=None)
    else:
        s += ell(64, 28, 18, 4, '#3a3648', stroke=None)
        s += line('M70 44 L66 54 L70 62', stone_d, 2)
        s += path('M96 96 L104 92 L108 98 Z', stone, sw=2.5)
    s += hl(30, 84, 8, 3, op=0.35, rot=10)
    return doc(s, defs)


PICTURES['fountain'] = lambda: fountain(True)
PICTURES['fountain_empty'] = lambda: fountain(False)


@picture('hole')
def hole():
    defs = radial('hd', [(0, '#000000', 1), (0.7, '#07050c', 1), (1, '#1a1624', 1)])
    rim = 'M8 66 Q10 34 64 30 Q118 34 120 66 Q118 100 64 104 Q10 100 8 66 Z'
    s = path(rim, '#4a4658')
    s += path('M18 66 Q20 42 64 40 Q108 42 110 66 Q108 92 64 94 Q20 92 18 66 Z', 'url(#hd)', sw=3)
    s += path('M20 62 Q22 44 64 42 Q106 44 108 62 Q96 52 64 52 Q32 52 20 62 Z', '#2a2636', stroke=None)
    rnd = random.Random(3)
    for i in range(11):
        a = math.tau * i / 11 + 0.2
        x, y = 64 + 52 * math.cos(a), 67 + 33 * math.sin(a)
        s += ell(x, y, rnd.uniform(7, 10), rnd.uniform(5, 7), rnd.choice(['#6a6678', '#5a5668', '#767284']), sw=3)
    s += hl(40, 38, 10, 3, op=0.25, rot=-12)
    return doc(s, defs)


QMARK = ('M-12 -12 Q-12 -26 0 -26 Q14 -26 14 -12 Q14 -4 6 0 Q2 2 2 8 L2 10 L-6 10 L-6 6 '
         'Q-6 -4 2 -8 Q6 -10 6 -13 Q6 -18 0 -18 Q-5 -18 -5 -12 Z M-6 14 L2 14 L2 22 L-6 22 Z')


@picture('event')
def event_tile():
    defs = radial('eg', [(0, '#ffd84a', 0.75), (1, '#ff9a2a', 0)])
    defs += radial('eq', [(0, '#fff8c8', 1), (1, '#ffc83a', 1)])
    s = circ(64, 56, 60, 'url(#eg)', stroke=None)
    s += shadow(64, 112, 44, 7)
    stone = 'M28 108 L34 30 Q36 10 64 8 Q92 10 94 30 L100 108 Z'
    s += shaded(stone, '#6a5e8a', '#3e3460', 64, 60, 0.92, -3, -3)
    s += path('M20 104 L108 104 L112 114 L16 114 Z', '#4a4068')
    s += line('M40 30 Q64 22 88 30 M38 90 L90 90', '#3e3460', 2.5)
    s += f'<g transform="translate(64,58) scale(1.3)">{path(QMARK, "url(#eq)", sw=3)}</g>'
    for x, y in ((22, 30), (106, 22), (110, 70)):
        s += path(f'M{x} {y - 6} L{x + 2} {y - 2} L{x + 6} {y} L{x + 2} {y + 2} L{x} {y + 6} L{x - 2} {y + 2} '
                  f'L{x - 6} {y} L{x - 2} {y - 2} Z', '#fff3a0', stroke=None)
    s += hl(46, 24, 6, 3, op=0.35, rot=-30)
    return doc(s, defs)


@picture('crown')
def crown():
    s = ''
    c = 'M10 100 L14 40 L38 70 L64 22 L90 70 L114 40 L118 100 Z'
    s += shaded(c, '#ffcc3a', '#c07a10', 64, 70, 0.9, -3, -4, outline=False)
    s += path(c, 'none', sw=6)
    s += path('M10 92 L118 92 L118 108 L10 108 Z', '#e8a82a', sw=6)
    for x, y, r, col in ((14, 38, 8, '#ff4a5a'), (64, 20, 10, '#4ad0ff'), (114, 38, 8, '#ff4a5a')):
        s += circ(x, y, r, col, sw=5)
    s += circ(40, 100, 5, '#ff4a5a', sw=3) + circ(64, 100, 6, '#4aff8a', sw=3) + circ(88, 100, 5, '#ff4a5a', sw=3)
    s += hl(52, 60, 4, 13, '#fff6c8', 0.7, 25) + hl(22, 70, 3, 9, '#fff6c8', 0.6, -10)
    return doc(s)


# ---- interface frames (9-slice: corners within the outer 32 px) ---------

@picture('panel')
def panel():
    defs = linear('pb', [(0, '#1e284e', 0.86), (1, '#0e1330', 0.86)])
    defs += linear('pe', [(0, '#a4b2ea', 1), (0.5, '#55639c', 1), (1, '#222a58', 1)], 0, 0, 1, 1)
    s = '<rect x="1" y="1" width="126" height="126" rx="15" fill="#05071a" fill-opacity="0.92"/>'
    s += '<rect x="3" y="3" width="122" height="122" rx="13" fill="url(#pe)"/>'
    s += '<rect x="11" y="11" width="106" height="106" rx="7" fill="#070a1e"/>'
    s += '<rect x="13" y="13" width="102" height="102" rx="5" fill="url(#pb)"/>'
    # gold corner brackets, each inside its 32 px corner
    br = 'M6 27 L6 11 Q6 6 11 6 L27 6'
    for tr in ('', 'translate(128,0) scale(-1,1)', 'translate(0,128) scale(1,-1)', 'translate(128,128) scale(-1,-1)'):
        t = f' transform="{tr}"' if tr else ''
        s += f'<path d="{br}" fill="none" stroke="#2a1e08" stroke-width="5" stroke-linecap="round"{t}/>'
        s += f'<path d="{br}" fill="none" stroke="#e2bc5a" stroke-width="2.5" stroke-linecap="round"{t}/>'
        s += f'<circle cx="7.5" cy="7.5" r="3" fill="#ffe08a" stroke="#2a1e08" stroke-width="1.2"{t}/>'
    return doc(s, defs)


@picture('button')
def button():
    defs = linear('bb', [(0, '#ffffff', 1), (0.5, '#e4e4e8', 1), (1, '#bcbcc4', 1)])
    s = '<rect x="2" y="4" width="124" height="122" rx="16" fill="#2a2a32" fill-opacity="0.9"/>'
    s += '<rect x="4" y="4" width="120" height="116" rx="14" fill="#8c8c96"/>'
    s += '<rect x="7" y="7" width="114" height="108" rx="11" fill="url(#bb)"/>'
    s += ('<path d="M10 30 L10 20 Q10 10 20 10 L108 10 Q118 10 118 20 L118 30" fill="none" '
          'stroke="#ffffff" stroke-width="3" stroke-linecap="round"/>')
    return doc(s, defs)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', '..', 'data', 'Art')
    os.makedirs(out_dir, exist_ok=True)
    for name, fn in PICTURES.items():
        with open(os.path.join(out_dir, name + '.svg'), 'w', encoding='utf-8') as fh:
            fh.write(fn())
    print(f'{len(PICTURES)} pictures written to {os.path.normpath(out_dir)}')
    # the icons share these helpers; they live in icons.py to keep this file short
    sys.dont_write_bytecode = True
    import icons
    icon_dir = os.path.join(out_dir, 'icons')
    os.makedirs(icon_dir, exist_ok=True)
    for name, fn in icons.ICONS.items():
        with open(os.path.join(icon_dir, name + '.svg'), 'w', encoding='utf-8') as fh:
            fh.write(fn())
    print(f'{len(icons.ICONS)} icons written to {os.path.normpath(icon_dir)}')


if __name__ == '__main__':
    main()
