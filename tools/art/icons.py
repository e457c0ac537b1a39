"""The icons (data/Art/icons/<family>_<id>.svg), in the same style as the map
pictures: one outline, flat fills with one shade and one highlight, light
from the top left. Each family has its own frame so they tell apart at a
glance when shown at 24-48 px:

  skill   a round coloured disc with a bright emblem
  buff    a dark rounded square, green rim (good) or red rim (bad)
  talent  a hexagon; the demon kings' ones dark red with a gold rim
  relic   the object itself, on a faint glow
  badge   a gold medal on a coloured ribbon
  reward  a stone archway (the way down) glowing with the reward's colour

Emblems are drawn in the full 128 box around (64, 64) and scaled into the
frames, so one emblem (a flame, a shield...) serves several families.
Imported by make_art.py, which writes them.
"""
import math

from make_art import OUT, SW, f, path, ell, circ, line, limb, poly, mirror, shaded, hl, radial, linear, doc

ICONS = {}


def icon(name):
    def reg(fn):
        ICONS[name] = fn
        return fn
    return reg


def g(body, k=1.0, dx=0, dy=0, rot=0):
    """Scale about the centre, then move; optionally rotate."""
    tr = []
    if dx or dy:
        tr.append(f'translate({f(dx)},{f(dy)})')
    if rot:
        tr.append(f'rotate({f(rot)},64,64)')
    if k != 1:
        tr.append(f'translate(64,64) scale({f(k)}) translate(-64,-64)')
    return f'<g transform="{" ".join(tr)}">{body}</g>' if tr else body


def star_pts(cx, cy, r1, r2, n, a0=-math.pi / 2):
    pts = []
    for i in range(n * 2):
        r = r1 if i % 2 == 0 else r2
        a = a0 + math.pi * i / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def sparkle(cx, cy, r, color='#fff8d0', stroke=OUT, sw=2.5):
    return path(poly(star_pts(cx, cy, r, r * 0.32, 4)), color, stroke=stroke, sw=sw)


def star5(cx, cy, r, color, sw=3):
    return path(poly(star_pts(cx, cy, r, r * 0.45, 5)), color, sw=sw)


# ---- emblems ---------------------------------------------------------------
# each returns (defs, body)

FLAME = ('M64 10 C74 30 98 42 98 74 C98 98 82 112 64 112 C46 112 30 98 30 74 C30 58 40 48 44 34 '
         'C50 44 52 50 54 56 C60 44 58 26 64 10 Z')
FLAME_IN = ('M64 48 C70 62 84 70 84 88 C84 102 74 108 64 108 C54 108 44 102 44 88 C44 78 52 72 54 62 '
            'C58 68 62 62 64 48 Z')


def e_flame(outer='#ff8a2a', shade='#d0441a', inner='#ffd23a', core='#fff6c0'):
    s = shaded(FLAME, outer, shade, 64, 76, 0.9, -3, -3)
    s += path(FLAME_IN, inner, sw=3)
    s += ell(64, 94, 10, 12, core, stroke=None)
    return '', s


def e_soul_flame():
    d, s = e_flame('#9a7aff', '#5a3ac8', '#7ae8ff', '#e8fcff')
    s += ell(54, 82, 6, 8, OUT, stroke=None) + ell(74, 82, 6, 8, OUT, stroke=None)
    s += path('M58 98 Q64 94 70 98 Q64 102 58 98 Z', OUT, stroke=None)
    return d, g(s, 1.1, 0, -4)  # a slim shape: a little larger to weigh like the others


def e_dragon_flame():
    d, s = e_flame('#ff3a3a', '#a8101e', '#ffb02a', '#fff0a0')
    # two horns: a dragon's fire
    s = (path('M40 44 Q22 30 20 10 Q34 24 50 34 Z', '#e8dcc0', sw=3)
         + path(mirror('M40 44 Q22 30 20 10 Q34 24 50 34 Z'), '#e8dcc0', sw=3) + s)
    return d, s


def e_fireball():
    s = path('M40 50 L100 10 L90 34 L118 30 L92 58 L112 64 L72 92 Z', '#ff5a2a', sw=3.5)
    s += path('M48 56 L92 24 L86 40 L104 40 L84 60 L96 66 L70 82 Z', '#ffb02a', stroke=None)
    s += shaded('M52 48 A30 30 0 1 1 52 108 A30 30 0 1 1 52 48 Z', '#ff8a2a', '#d0441a', 52, 78, 0.88)
    s += circ(52, 78, 16, '#ffd23a', stroke=None) + circ(48, 74, 7, '#fff6c0', stroke=None)
    return '', s


def e_prohibit(body):
    """A red 'not allowed' ring over the given drawing."""
    s = body
    s += circ(64, 64, 46, 'none', sw=18) + circ(64, 64, 46, 'none', stroke='#ff3a3a', sw=10)
    s += line('M32 96 L96 32', OUT, 18) + line('M32 96 L96 32', '#ff3a3a', 10)
    return s


def e_anti_magic():
    s = sparkle(64, 64, 40, '#c8b0ff', sw=3.5) + sparkle(64, 64, 18, '#ffffff', stroke=None)
    return '', e_prohibit(s)


def e_silence():
    bub = 'M24 36 Q24 24 36 24 L92 24 Q104 24 104 36 L104 72 Q104 84 92 84 L58 84 L38 102 L42 84 L36 84 Q24 84 24 72 Z'
    s = path(bub, '#f4f0ff')
    s += circ(46, 54, 6, OUT, stroke=None) + circ(64, 54, 6, OUT, stroke=None) + circ(82, 54, 6, OUT, stroke=None)
    return '', e_prohibit(s)


def e_seed():
    s = limb('M64 40 Q60 24 70 14', '#5a8a2a', 4)
    s += path('M70 16 Q88 4 100 14 Q86 26 70 16 Z', '#8ab83a', sw=3)
    s += path('M64 24 Q46 14 34 24 Q48 34 64 24 Z', '#6a9a2a', sw=3)
    seed = 'M64 36 C90 36 102 62 98 84 C94 104 78 112 64 112 C50 112 34 104 30 84 C26 62 38 36 64 36 Z'
    s += shaded(seed, '#8a6a3a', '#5a3e20', 64, 76, 0.9)
    s += line('M50 56 Q60 74 52 96 M72 52 L78 70 L70 88', '#3a2814', 3)
    for x, y, r in ((40, 78, 7), (82, 90, 6), (66, 70, 5)):
        s += circ(x, y, r, '#9ad23a', sw=2.5)
    s += path('M96 92 Q100 102 96 108 Q90 102 96 92 Z', '#9ad23a', sw=2.5)
    return '', s


def e_light(color='#fff3a0'):
    """Rays behind, for the healing lights."""
    s = ''
    for i in range(8):
        a = math.tau * i / 8 + math.pi / 8
        x1, y1 = 64 + 36 * math.cos(a), 64 + 36 * math.sin(a)
        x2, y2 = 64 + 56 * math.cos(a), 64 + 56 * math.sin(a)
        s += line(f'M{f(x1)} {f(y1)} L{f(x2)} {f(y2)}', OUT, 14) + line(f'M{f(x1)} {f(y1)} L{f(x2)} {f(y2)}', color, 7)
    return s


PLUS = poly([(50, 20), (78, 20), (78, 50), (108, 50), (108, 78), (78, 78), (78, 108), (50, 108), (50, 78),
             (20, 78), (20, 50), (50, 50)])


def e_reviving_light():
    s = e_light('#d8ff9a')
    s += g(shaded(PLUS, '#6aea5a', '#2aa03a', 64, 64, 0.88), 0.8)
    s += hl(52, 46, 3, 8, op=0.8)
    return '', s


def e_plus(base='#6aea5a', shade='#2aa03a'):
    return '', shaded(PLUS, base, shade, 64, 64, 0.88) + hl(58, 32, 3, 8, op=0.8)


def e_arrow(cx, cy, up, color):
    """A small up or down arrow with its outline."""
    k = -1 if up else 1
    pts = [(cx - 19, cy - 5 * k), (cx - 8, cy - 5 * k), (cx - 8, cy - 24 * k), (cx + 8, cy - 24 * k),
           (cx + 8, cy - 5 * k), (cx + 19, cy - 5 * k), (cx, cy + 16 * k)]
    return path(poly(pts), color, sw=3.5)


def e_regen():
    d, s = e_plus()
    return d, g(s, 0.82, -8, 4) + e_arrow(100, 28, True, '#c8ff5a')


def e_rot():
    s = shaded(PLUS, '#b8c83a', '#6a7a2a', 64, 64, 0.88)
    s += line('M60 22 L70 40 L58 56 L72 76 L62 106', '#3a3a14', 3.5)
    for x, y in ((36, 78), (88, 78), (66, 108)):
        s += path(f'M{x} {y} Q{x + 6} {y + 10} {x} {y + 16} Q{x - 6} {y + 10} {x} {y} Z', '#a8c83a', sw=2.5)
    return '', g(s, 0.82, -8, 0) + e_arrow(100, 26, False, '#ff6a4a')


SHIELD = 'M64 12 L106 26 Q108 74 64 116 Q20 74 22 26 Z'
SHIELD_IN = 'M64 24 L96 34 Q96 70 64 102 Q32 70 32 34 Z'


def e_holy_shield():
    s = shaded(SHIELD, '#ffe07a', '#c8901a', 64, 64, 0.9)
    s += path(SHIELD_IN, '#fff6da', sw=3)
    s += path(poly([(58, 34), (70, 34), (70, 50), (84, 50), (84, 62), (70, 62), (70, 92), (58, 92), (58, 62),
                    (44, 62), (44, 50), (58, 50)]), '#ffcc3a', sw=3)
    s += hl(40, 40, 4, 10, op=0.7, rot=20)
    return '', s


def e_steel_shield():
    s = shaded(SHIELD, '#9ab0d0', '#5a6a90', 64, 64, 0.9)
    s += path(SHIELD_IN, '#6a82b0', sw=3)
    s += path('M64 38 L78 60 L64 82 L50 60 Z', '#7ad8ff', sw=3)
    for x, y in ((32, 32), (96, 32), (64, 106)):
        s += circ(x, y, 3, '#e8eefc', sw=1.5)
    s += hl(38, 40, 4, 10, op=0.6, rot=20)
    return '', s


def e_absolute_defence():
    s = shaded(SHIELD, '#7a88a8', '#454e6a', 64, 64, 0.9)
    s += path('M64 20 L100 32 Q100 72 64 108 Q28 72 28 32 Z', '#c8d4ec', sw=3)
    s += path('M64 30 L90 38 Q90 68 64 96 Q38 68 38 38 Z', '#ffd23a', sw=3)
    s += path(poly(star_pts(64, 60, 20, 9, 5)), '#fff6da', sw=3)
    return '', s


def e_cracked_shield():
    left = 'M60 14 L22 26 Q22 72 58 114 L52 90 L62 72 L50 56 L64 40 Z'
    right = 'M68 14 L106 26 Q106 72 70 114 L64 90 L74 72 L62 56 L74 40 Z'
    s = g(shaded(left, '#9ab0d0', '#5a6a90', 42, 64, 0.9), 1, -8, 4, -8)
    s += g(shaded(right, '#9ab0d0', '#5a6a90', 86, 64, 0.9), 1, 8, 4, 8)
    for x, y in ((62, 18), (70, 108), (60, 60)):
        s += path(poly([(x, y - 6), (x + 5, y), (x, y + 6), (x - 5, y)]), '#dce6f8', sw=2)
    return '', s


def e_shield_up():
    d, s = e_steel_shield()
    return d, g(s, 0.86, -6, 4) + e_arrow(102, 26, True, '#6aff6a')


def e_shield_smash():
    _, sh = e_cracked_shield()
    s = g(sh, 0.78, 10, 14)
    head = 'M30 16 L62 16 L62 42 L30 42 Z'
    s += g(limb('M46 40 L46 96', '#8a5a2a', 8) + shaded(head, '#b8c0d0', '#6a7288', 46, 29, 0.86)
           + path('M26 20 L30 20 L30 38 L26 38 Z', '#6a7288', sw=3), 1, -6, -2, -35)
    s += sparkle(80, 30, 12, '#fff3a0')
    return '', s


def sword(blade='#e8eefc', blade_d='#9aa8c8', guard='#ffcc3a', grip='#6a3a1a', length=74):
    tip = 116 - 8 - length
    b = f'M64 {tip} L72 {tip + 14} L72 86 L56 86 L56 {tip + 14} Z'
    s = shaded(b, blade, blade_d, 64, (tip + 86) / 2, 0.86)
    s += line(f'M64 {tip + 12} L64 82', blade_d, 2.5)
    s += path('M40 84 L88 84 Q92 90 88 94 L40 94 Q36 90 40 84 Z', guard, sw=3.5)
    s += path('M59 94 L69 94 L69 110 L59 110 Z', grip, sw=3.5)
    s += circ(64, 114, 6, guard, sw=3.5)
    return s


def e_holy_sword_wave():
    # a crescent of light flying off the blade
    s = path('M14 74 Q24 22 78 12 Q44 34 40 86 Q26 80 14 74 Z', '#fff3a0', sw=3.5)
    s += path('M24 70 Q32 34 62 22 Q42 42 40 76 Z', '#ffffff', stroke=None, extra=' fill-opacity="0.8"')
    s += g(sword('#fffbe8', '#d8c070', length=96), 1, 10, 4, 45)
    s += sparkle(100, 22, 12)
    return '', s


def e_thorn_spear():
    s = ''
    for t in (0.35, 0.5, 0.65, 0.8):
        x, y = 104 - 84 * t, 24 + 84 * t
        s += path(poly([(x - 3, y - 3), (x - 20, y - 8), (x + 3, y + 3)]), '#c84a6a', sw=2.5)
        s += path(poly([(x + 3, y + 3), (x + 8, y + 20), (x - 3, y - 3)]), '#c84a6a', sw=2.5)
    s += limb('M104 24 L16 112', '#a82a4a', 10)
    s += path('M124 4 L114 40 L100 28 L88 14 Z', '#e8eefc', sw=3.5)
    s += path(poly([(92, 20), (108, 36), (102, 40), (88, 26)]), '#c83a5a', sw=3)
    return '', s


DROP = 'M64 14 C74 34 96 52 96 76 A32 32 0 0 1 32 76 C32 52 54 34 64 14 Z'


def e_blood_burst():
    s = ''
    for i in range(8):
        a = math.tau * i / 8 - math.pi / 2 + 0.39
        ux, uy = math.cos(a), math.sin(a)
        R, r = 48 if i % 2 else 44, 6 if i % 2 else 8
        cx, cy = 64 + R * ux, 66 + R * uy
        tx, ty = cx - (r + 14) * ux, cy - (r + 14) * uy
        p1 = (cx - r * uy, cy + r * ux)
        p2 = (cx + r * uy, cy - r * ux)
        s += path(f'M{f(tx)} {f(ty)} L{f(p1[0])} {f(p1[1])} A{r} {r} 0 1 0 {f(p2[0])} {f(p2[1])} Z', '#e8243a', sw=3)
    s += g(shaded(DROP, '#e8243a', '#8a0a1e', 64, 70, 0.88), 0.7, 0, 4)
    s += hl(54, 62, 4, 8, op=0.7, rot=25)
    return '', s


def e_barrier():
    dome = 'M14 100 A50 50 0 0 1 114 100 Z'
    s = path(dome, '#7ad8ff', extra=' fill-opacity="0.55"')
    s += line('M64 50 L64 100 M30 70 L98 70 M22 88 L106 88 M40 56 L46 100 M88 56 L82 100', '#e8fcff', 2.5)
    s += path(dome, 'none', stroke='#e8fcff', sw=3)
    s += path(dome, 'none')
    s += path('M8 100 L120 100 L116 112 L12 112 Z', '#5a6a90')
    s += hl(40, 64, 5, 12, op=0.7, rot=40)
    return '', s


def spiral(cx, cy, r, turns, color, w, outline=True):
    pts = []
    n = 60
    for i in range(n + 1):
        t = i / n
        a = t * turns * math.tau
        rr = r * (0.12 + 0.88 * t)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    d = 'M' + ' L'.join(f'{f(x)} {f(y)}' for x, y in pts)
    return (limb(d, color, w) if outline else line(d, color, w))


def e_star_drain():
    defs = radial('vx', [(0, '#ffffff', 1), (0.3, '#c8a0ff', 1), (1, '#3a1a7a', 1)])
    s = circ(64, 64, 44, 'url(#vx)')
    s += spiral(64, 64, 40, 2.2, '#e8dcff', 5, outline=False)
    for x, y, r in ((22, 22, 11), (108, 30, 8), (104, 106, 10), (18, 96, 7)):
        s += star5(x, y, r, '#ffe07a', sw=2.5)
    return defs, s


def e_lotus():
    s = ''
    side = 'M64 96 Q30 96 18 58 Q46 60 64 96 Z'
    s += path(side, '#e87ab8') + path(mirror(side), '#e87ab8')
    mid = 'M64 96 Q36 80 44 44 Q62 58 64 96 Z'
    s += path(mid, '#ff9ad0') + path(mirror(mid), '#ff9ad0')
    s += path('M64 96 Q46 66 64 26 Q82 66 64 96 Z', '#ffc8e8')
    s += path('M22 98 Q64 116 106 98 Q64 104 22 98 Z', '#4ab87a', sw=3.5)
    s += hl(60, 52, 2.5, 8, op=0.7)
    return '', s


def e_meditation():
    d, s = e_lotus()
    halo = ell(64, 22, 20, 7, 'none', sw=10) + ell(64, 22, 20, 7, 'none', stroke='#7ad8ff', sw=5)
    return d, halo + g(s, 0.9, 0, 8)


WING = 'M56 74 Q34 40 8 42 Q12 52 20 56 Q8 60 10 68 Q20 72 26 72 Q18 80 24 88 Q42 88 56 82 Z'


def e_redemption():
    defs = radial('rd', [(0, '#ffffff', 1), (0.5, '#fff3a0', 1), (1, '#ffc83a', 1)])
    s = path(WING, '#fff8e8') + path(mirror(WING), '#fff8e8')
    s += line('M16 58 Q34 60 48 70 M22 72 Q38 74 50 78', '#c8b890', 2.5)
    s += line(mirror('M16 58 Q34 60 48 70 M22 72 Q38 74 50 78'), '#c8b890', 2.5)
    s += ell(64, 26, 22, 8, 'none', sw=10) + ell(64, 26, 22, 8, 'none', stroke='#ffd23a', sw=5)
    s += circ(64, 74, 20, 'url(#rd)')
    s += sparkle(64, 74, 12, '#ffffff', stroke=None)
    return defs, s


def e_explosion():
    rnd = [54, 34, 58, 30, 50, 36, 60, 32, 52, 34, 56, 30, 50, 36, 58, 32]
    pts = [(64 + r * math.cos(math.tau * i / 16 - math.pi / 2), 66 + r * math.sin(math.tau * i / 16 - math.pi / 2))
           for i, r in enumerate(rnd)]
    s = path(poly(pts), '#ff5a2a')
    pts2 = [(64 + r * 0.62 * math.cos(math.tau * i / 16 - 0.2), 66 + r * 0.62 * math.sin(math.tau * i / 16 - 0.2))
            for i, r in enumerate(rnd)]
    s += path(poly(pts2), '#ffd23a', sw=3)
    s += circ(64, 66, 12, '#fff6c0', stroke=None)
    return '', s


def e_hourglass():
    s = path('M30 14 L98 14 L98 24 L30 24 Z', '#8a5a2a') + path('M30 104 L98 104 L98 114 L30 114 Z', '#8a5a2a')
    s += limb('M34 24 L34 104 M94 24 L94 104', '#6a3e1a', 4)
    glass = 'M40 24 L88 24 Q88 48 68 64 Q88 80 88 104 L40 104 Q40 80 60 64 Q40 48 40 24 Z'
    s += path(glass, '#dcf4ff', extra=' fill-opacity="0.8"')
    s += path('M48 40 L80 40 Q76 52 64 60 Q52 52 48 40 Z', '#ffcc3a', stroke=None)
    s += path('M44 102 Q64 78 84 102 Z', '#ffcc3a', stroke=None)
    s += line('M64 62 L64 96', '#ffcc3a', 3)
    s += path(glass, 'none')
    s += hl(48, 32, 2.5, 6, op=0.8)
    return '', s


def e_clock(face='#fff6da', pause=False):
    s = circ(64, 64, 48, '#c89a3a', sw=4) + circ(64, 64, 40, face, sw=3)
    for i in range(12):
        a = math.tau * i / 12
        r1 = 32 if i % 3 else 28
        s += line(f'M{f(64 + r1 * math.cos(a))} {f(64 + r1 * math.sin(a))} '
                  f'L{f(64 + 36 * math.cos(a))} {f(64 + 36 * math.sin(a))}', OUT, 3)
    s += line('M64 64 L64 36 M64 64 L84 72', OUT, 6)
    s += circ(64, 64, 5, '#ff3a3a', sw=2)
    if pause:
        s += circ(98, 98, 22, '#4ac8ff')
        s += path('M89 88 L96 88 L96 108 L89 108 Z M100 88 L107 88 L107 108 L100 108 Z', '#ffffff', sw=2.5)
    return '', s


def e_mind():
    defs = radial('md', [(0, '#ffb0ff', 1), (1, '#7a2ab8', 1)])
    s = circ(64, 64, 46, 'url(#md)')
    s += spiral(64, 64, 40, 2.6, '#2a0a4a', 6, outline=False)
    s += line('M96 14 L84 30 L96 34 L82 52', OUT, 9) + line('M96 14 L84 30 L96 34 L82 52', '#ffe07a', 4)
    return defs, s


def e_maw():
    body = 'M64 10 C96 10 116 36 116 66 C116 98 94 118 64 118 C34 118 12 98 12 66 C12 36 32 10 64 10 Z'
    s = shaded(body, '#9a4ad8', '#5a1a9a', 64, 64, 0.9)
    mouth = 'M22 58 Q64 46 106 58 Q104 106 64 110 Q24 106 22 58 Z'
    s += path(mouth, '#5a0a1e')
    s += path('M26 60 L34 76 L42 56 L50 74 L58 54 L64 72 L70 54 L78 74 L86 56 L94 76 L102 60 Q64 48 26 60 Z',
              '#fff6e8', sw=2.5)
    s += path('M36 100 L44 86 L52 104 L60 88 L68 106 L76 88 L84 104 L92 90 L96 98 Q64 116 36 100 Z',
              '#fff6e8', sw=2.5)
    s += ell(44, 32, 8, 6, '#ffe04a', sw=3) + ell(84, 32, 8, 6, '#ffe04a', sw=3)
    s += ell(44, 32, 2.5, 5, OUT, stroke=None) + ell(84, 32, 2.5, 5, OUT, stroke=None)
    s += hl(28, 40, 4, 9, op=0.5, rot=30)
    return '', s


FLASK = 'M54 14 L74 14 L74 40 Q104 52 104 80 Q104 112 64 112 Q24 112 24 80 Q24 52 54 40 Z'


def e_potion(liquid='#3a8aff', liquid_d='#1a4ac0', bubbles=True):
    s = path(FLASK, '#dcf4ff', extra=' fill-opacity="0.9"')
    s += path('M27 72 Q64 62 101 72 Q104 112 64 110 Q24 112 27 72 Z', liquid_d, stroke=None)
    s += path('M30 74 Q64 64 98 74 Q98 102 64 104 Q30 102 30 74 Z', liquid, stroke=None)
    if bubbles:
        s += circ(52, 86, 5, '#ffffff', sw=2, extra=' fill-opacity="0.6"')
        s += circ(72, 94, 3.5, '#ffffff', sw=2, extra=' fill-opacity="0.6"')
        s += circ(64, 56, 3, '#ffffff', sw=2, extra=' fill-opacity="0.6"')
    s += path(FLASK, 'none')
    s += path('M50 6 L78 6 L78 18 L50 18 Z', '#a8743a', sw=3.5)
    s += hl(38, 72, 4, 10, op=0.7, rot=20)
    return '', s


def e_mana_armour():
    d, s = e_potion()
    # a small breastplate beside it: armour as well as mana
    plate = 'M88 70 L100 64 Q108 68 116 64 L126 70 L122 102 Q108 112 94 102 Z'
    return d, s + g(path(plate, '#5ab0ff') + line('M107 70 L107 104', '#1a4ac0', 3), 1, -10, 8)


def e_stun():
    s = ell(64, 64, 50, 22, 'none', sw=12) + ell(64, 64, 50, 22, 'none', stroke='#ffe07a', sw=6)
    s += spiral(64, 62, 22, 2, '#ffffff', 6)
    s += star5(20, 54, 20, '#ffd23a', sw=3.5) + star5(106, 50, 17, '#ffd23a', sw=3.5)
    s += star5(68, 92, 20, '#ffd23a', sw=3.5)
    return '', s


def e_rewind():
    d = 'M98 48 A36 36 0 1 0 91.6 87.1'
    s = line(d, OUT, 22) + line(d, '#4ac8ff', 14)
    s += path(poly([(108.4, 66.9), (104.4, 101.1), (76.8, 83.1)]), '#4ac8ff', sw=3.5)
    s += circ(64, 64, 10, '#e8fcff', sw=3)
    s += line('M64 64 L64 58', OUT, 3)
    return '', s


def e_spores():
    s = limb('M58 96 Q60 74 64 62 M70 96 Q68 76 64 62', '#f4e8d0', 8)
    s += path('M50 96 L78 96 L74 110 L54 110 Z', '#f4e8d0')
    cap = 'M18 66 Q20 24 64 22 Q108 24 110 66 Q64 78 18 66 Z'
    s += shaded(cap, '#c83a8a', '#7a1a5a', 64, 48, 0.9)
    for x, y, r in ((46, 40, 7), (74, 34, 6), (90, 54, 6), (32, 56, 4)):
        s += circ(x, y, r, '#ffe8f4', stroke=None)
    for x, y, r in ((14, 86, 5), (104, 88, 6), (112, 108, 4), (24, 108, 4), (90, 112, 3)):
        s += circ(x, y, r, '#b8ff5a', sw=2)
    return '', s


def e_split():
    blob = 'M40 34 C52 48 64 60 64 78 A24 24 0 0 1 16 78 C16 60 28 48 40 34 Z'
    s = shaded(blob, '#4aa6f2', '#2566c0', 40, 80, 0.9)
    s += g(shaded(blob, '#5ab6ff', '#2566c0', 40, 80, 0.9), 1, 48, 0)
    s += eye(32, 80, 5) + eye(48, 80, 5) + eye(80, 80, 5) + eye(96, 80, 5)
    s += line('M64 20 L64 40 M56 26 L60 36 M72 26 L68 36', '#ffffff', 4)
    return '', s


def eye(cx, cy, r):
    return ell(cx, cy, r * 0.72, r, OUT, stroke=None) + circ(cx - r * 0.28, cy - r * 0.4, r * 0.32, '#ffffff', stroke=None)


def e_void():
    ghost = ('M64 12 C90 12 102 32 102 58 L102 104 Q94 114 86 102 Q78 92 70 106 Q64 114 58 106 '
             'Q50 92 42 102 Q34 114 26 104 L26 58 C26 32 38 12 64 12 Z')
    s = path(ghost, '#d8ccff', extra=' fill-opacity="0.65"')
    s += ell(50, 54, 8, 12, '#2a1a5a', stroke=None) + ell(78, 54, 8, 12, '#2a1a5a', stroke=None)
    s += ell(64, 80, 6, 8, '#2a1a5a', stroke=None)
    s += hl(42, 30, 5, 10, op=0.6, rot=30)
    return '', s


def e_coins():
    s = ''
    for i, y in enumerate((100, 88, 76, 64)):
        x = 48 + (i % 2) * 4
        s += path(f'M{x - 30} {y} L{x - 30} {y + 8} A30 9 0 0 0 {x + 30} {y + 8} L{x + 30} {y} Z', '#c8901a', sw=3)
        s += ell(x, y, 30, 9, '#ffd23a', sw=3)
    s += circ(90, 44, 26, '#ffd23a', sw=4) + circ(90, 44, 18, 'none', stroke='#c8901a', sw=3)
    s += path('M86 32 L94 32 L94 56 L86 56 Z', '#c8901a', stroke=None)
    s += hl(80, 32, 3, 7, op=0.8, rot=30) + sparkle(30, 30, 12)
    return '', s


def e_acid():
    s = ell(64, 104, 44, 10, '#5ae03a', sw=3.5)
    s += g(shaded(DROP, '#8aff4a', '#3ab02a', 64, 70, 0.88), 0.7, 0, -6)
    s += hl(56, 52, 3, 7, op=0.8, rot=25)
    for x, y, r in ((26, 86, 6), (100, 84, 7), (88, 100, 4)):
        s += circ(x, y, r, '#b8ff7a', sw=2.5)
    return '', s


def e_sprout():
    s = limb('M64 112 Q60 80 64 50', '#3a8a2a', 6)
    left = 'M62 74 Q28 80 14 50 Q44 38 62 74 Z'
    right = 'M66 56 Q76 16 116 14 Q114 52 66 56 Z'
    s += shaded(left, '#6ae05a', '#2a9a3a', 38, 62, 0.9) + shaded(right, '#8aee5a', '#3aa03a', 90, 36, 0.9)
    s += line('M58 72 Q40 64 24 52 M70 52 Q88 38 106 22', '#2a7a2a', 3)
    return '', s


def e_poison_fog():
    cloud = ('M26 90 Q8 88 10 70 Q12 52 30 54 Q30 30 54 30 Q70 22 82 36 Q104 30 108 52 Q124 58 118 76 '
             'Q116 92 98 90 Z')
    s = shaded(cloud, '#7ad04a', '#4a8a2a', 64, 62, 0.9)
    for x, y, r in ((44, 58, 7), (78, 50, 6), (64, 74, 8), (92, 70, 5)):
        s += circ(x, y, r, '#9a4ac8', stroke=None)
    for x in (36, 64, 92):
        s += path(f'M{x} 94 Q{x + 6} 104 {x} 114 Q{x - 6} 104 {x} 94 Z', '#9ad23a', sw=2.5)
    return '', s


def e_snout():
    s = ell(64, 64, 50, 40, '#c87a8a')
    s += ell(64, 64, 38, 28, '#ffb0c0', sw=3)
    s += ell(48, 64, 8, 13, '#5a2a3a', stroke=None) + ell(80, 64, 8, 13, '#5a2a3a', stroke=None)
    s += hl(36, 44, 6, 3, op=0.7, rot=-20)
    return '', s


HEART = ('M64 108 C40 90 14 72 14 46 C14 30 28 20 42 20 C52 20 60 26 64 34 C68 26 76 20 86 20 '
         'C100 20 114 30 114 46 C114 72 88 90 64 108 Z')


def e_heart(base='#ff6aa8', shade='#c02a6a'):
    return '', shaded(HEART, base, shade, 64, 64, 0.88) + hl(36, 42, 5, 9, op=0.8, rot=30)


def e_blood_moon():
    s = shaded('M64 14 A46 46 0 1 1 63.9 14 Z', '#e8243a', '#8a0a1e', 64, 60, 0.9)
    for x, y, rx, ry in ((48, 46, 9, 7), (80, 68, 11, 8), (58, 82, 6, 5), (86, 40, 5, 4)):
        s += ell(x, y, rx, ry, '#a8101e', stroke=None)
    for x, y in ((40, 106), (62, 114)):
        s += path(f'M{x} {y - 16} Q{x + 8} {y - 4} {x} {y + 2} Q{x - 8} {y - 4} {x} {y - 16} Z', '#e8243a', sw=2.5)
    s += hl(36, 44, 4, 9, op=0.6, rot=20)
    return '', s


def e_bite():
    top = 'M12 30 Q64 6 116 30 L104 50 L92 40 L82 70 L70 44 L58 44 L46 70 L36 40 L24 50 Z'
    bot = 'M12 98 Q64 122 116 98 L104 80 L92 88 L82 66 L70 84 L58 84 L46 66 L36 88 L24 80 Z'
    s = path(top, '#fff6e8') + path(bot, '#fff6e8')
    s += path('M12 30 Q64 6 116 30 Q64 20 12 30 Z', '#c83a4a', sw=3)
    s += path('M12 98 Q64 122 116 98 Q64 110 12 98 Z', '#c83a4a', sw=3)
    return '', s


def e_bubbles():
    s = ''
    for x, y, r in ((48, 70, 34), (92, 42, 20), (94, 94, 14), (28, 24, 10)):
        s += circ(x, y, r, '#7ad8ff', extra=' fill-opacity="0.55"')
        s += hl(x - r * 0.38, y - r * 0.38, r * 0.22, r * 0.34, op=0.9, rot=40)
    return '', s


def e_web():
    s = ''
    spokes = ''
    for i in range(8):
        a = math.tau * i / 8
        spokes += f'M64 64 L{f(64 + 54 * math.cos(a))} {f(64 + 54 * math.sin(a))} '
    rings = ''
    for r in (16, 30, 44):
        pts = [(64 + r * math.cos(math.tau * i / 8), 64 + r * math.sin(math.tau * i / 8)) for i in range(8)]
        rings += poly(pts) + ' '
    s += line(spokes + rings, OUT, 7) + line(spokes + rings, '#e8e8f4', 3)
    s += line('M64 10 L64 40', '#e8e8f4', 2)
    s += ell(64, 48, 14, 12, '#5a3a2a') + circ(64, 36, 8, '#5a3a2a', sw=3)
    s += circ(60, 34, 2, '#ff3a3a', stroke=None) + circ(68, 34, 2, '#ff3a3a', stroke=None)
    for k in (-1, 1):
        for dy in (-4, 4):
            s += line(f'M{64 + 12 * k} {48 + dy} L{64 + 24 * k} {40 + dy * 3}', OUT, 3)
    return '', s


def e_sting():
    s = path('M60 82 L120 120 L82 60 Z', '#2a2230', sw=3.5)
    s += path('M68 80 L112 112 L80 66 Z', '#5a5068', stroke=None)
    abdomen = 'M20 20 C44 4 86 30 88 62 C90 84 80 92 62 88 C32 82 6 46 20 20 Z'
    s += shaded(abdomen, '#ffd23a', '#c8901a', 52, 52, 0.9, outline=False)
    s += line('M30 54 L58 22 M46 74 L76 42 M64 86 L86 64', OUT, 9)
    s += path(abdomen, 'none')
    s += path('M112 92 Q120 104 112 112 Q104 104 112 92 Z', '#9aff4a', sw=2.5)
    s += hl(30, 26, 3, 7, op=0.7, rot=-40)
    return '', s


def e_stone():
    rock = 'M22 46 L44 16 L88 14 L112 40 L108 90 L80 114 L36 110 L14 84 Z'
    s = shaded(rock, '#a8a8b4', '#6a6a7a', 64, 64, 0.9)
    s += line('M44 16 L52 48 L30 70 M52 48 L86 56 L108 90 M86 56 L84 82 L62 96', '#5a5a6a', 3)
    s += path('M60 68 Q70 60 78 68 Q70 76 60 68 Z', '#7ab85a', stroke=None)
    s += hl(42, 34, 4, 8, op=0.5, rot=30)
    return '', s


def e_immunity():
    s = circ(64, 64, 48, 'none', sw=10) + circ(64, 64, 48, 'none', stroke='#9affd8', sw=5)
    s += sparkle(64, 64, 40, '#e8fff4', sw=3.5)
    s += sparkle(98, 28, 10, '#ffffff') + sparkle(28, 100, 8, '#ffffff')
    return '', s


def e_shatter():
    s = ''
    shards = [((34, 36), (58, 30), (60, 58), (38, 60)), ((68, 26), (98, 34), (90, 58), (66, 56)),
              ((30, 70), (58, 66), (52, 100), (26, 92)), ((68, 66), (96, 68), (102, 96), (62, 100))]
    for (a, b, c, d), (dx, dy) in zip(shards, ((-6, -6), (6, -6), (-6, 6), (6, 6))):
        s += g(path(poly([a, b, c, d]), '#9ad8ff', sw=3.5) + line(f'M{a[0] + 4} {a[1] + 4} L{b[0] - 6} {b[1] + 4}', '#e8fcff', 2.5),
               1, dx, dy)
    s += sparkle(64, 62, 18, '#fff8d0')
    for x1, y1, x2, y2 in ((18, 22, 8, 12), (110, 20, 120, 10), (16, 108, 6, 118), (112, 110, 122, 120)):
        s += line(f'M{x1} {y1} L{x2} {y2}', '#fff3a0', 5)
    return '', s


CROWN = 'M12 100 L16 38 L40 66 L64 18 L88 66 L112 38 L116 100 Z'


def e_crown(base='#ffcc3a', shade='#c07a10', gem='#4ad0ff'):
    s = shaded(CROWN, base, shade, 64, 70, 0.9)
    s += path('M12 88 L116 88 L116 104 L12 104 Z', shade)
    for x, y, r, c in ((16, 36, 7, '#ff4a5a'), (64, 18, 9, gem), (112, 36, 7, '#ff4a5a')):
        s += circ(x, y, r, c, sw=3.5)
    s += circ(64, 96, 5, gem, sw=2.5)
    s += hl(50, 62, 3.5, 11, '#fff6c8', 0.7, 25)
    return '', s


def e_authority():
    d, s = e_crown()
    return d, s + ell(64, 70, 12, 8, '#fff6e0', sw=3) + circ(64, 70, 5, '#c81a3a', stroke=None)


def e_scythe():
    s = limb('M34 116 L78 14', '#a8743a', 7)
    blade = 'M76 18 Q118 16 124 56 Q106 32 72 36 Z'
    s += shaded(blade, '#d8dcec', '#8a90a8', 98, 32, 0.9)
    s += circ(78, 14, 5, '#9aa0b8', sw=3)
    s += line('M50 78 L62 82', OUT, 6)
    return '', g(s, 1, -12, 0)


def e_crossed_swords():
    s = g(sword(length=92), 1, 0, -6, 42) + g(sword(length=92), 1, 0, -6, -42)
    return '', s


def e_rebirth():
    d1 = 'M26 52 A40 40 0 0 1 96 34'
    d2 = 'M102 76 A40 40 0 0 1 32 94'
    s = ''
    for d in (d1, d2):
        s += line(d, OUT, 16) + line(d, '#ffe07a', 8)
    s += path(poly([(88, 20), (110, 30), (92, 46)]), '#ffe07a', sw=3)
    s += path(poly([(40, 108), (18, 98), (36, 82)]), '#ffe07a', sw=3)
    s += g(shaded(HEART, '#ff4a5a', '#b01a2a', 64, 64, 0.88), 0.5)
    return '', s


def e_demon_eye():
    s = path('M6 64 Q64 2 122 64 Q64 126 6 64 Z', '#fff0d8')
    s += circ(64, 64, 28, '#e8243a', sw=3.5)
    s += circ(64, 64, 20, '#ff8a2a', stroke=None, extra=' fill-opacity="0.6"')
    s += path('M64 38 Q72 64 64 90 Q56 64 64 38 Z', OUT, stroke=None)
    s += circ(54, 54, 5, '#ffffff', stroke=None)
    s += path('M6 64 Q64 2 122 64 Q64 126 6 64 Z', 'none')
    s += line('M20 34 L28 44 M40 20 L44 32 M64 14 L64 26 M88 20 L84 32 M108 34 L100 44', OUT, 5)
    return '', s


def e_fist():
    s = ''
    for i in range(7):
        a = math.pi + math.pi * i / 6
        x1, y1 = 64 + 46 * math.cos(a), 72 + 46 * math.sin(a)
        x2, y2 = 64 + 60 * math.cos(a), 72 + 60 * math.sin(a)
        s += line(f'M{f(x1)} {f(y1)} L{f(x2)} {f(y2)}', OUT, 11) + line(f'M{f(x1)} {f(y1)} L{f(x2)} {f(y2)}', '#ffd23a', 5)
    fist = 'M30 50 Q30 36 42 36 L90 36 Q102 36 102 50 L102 84 Q102 100 86 104 L84 120 L44 120 L42 104 Q30 98 30 84 Z'
    s += shaded(fist, '#e8a060', '#a8602a', 66, 78, 0.9)
    s += line('M54 38 L54 62 M70 38 L70 62 M86 38 L86 62', '#a8602a', 3.5)
    s += path('M26 66 Q26 56 38 56 L66 60 Q72 66 66 72 L40 74 Q28 76 26 66 Z', '#e8a060', sw=3.5)
    s += path('M44 104 L84 104 L84 120 L44 120 Z', '#c8a02a', sw=3.5)
    s += hl(44, 46, 6, 3, op=0.6)
    return '', s


def e_war_horn(base='#ffcc3a', shade='#c07a10'):
    horn = 'M14 36 Q60 40 96 88 L114 76 Q120 96 112 114 Q94 118 78 112 L88 98 Q56 64 10 56 Z'
    s = shaded(horn, base, shade, 64, 76, 0.92)
    for t in ((44, 42, 36, 60), (70, 54, 60, 74)):
        s += line(f'M{t[0]} {t[1]} L{t[2]} {t[3]}', '#7a3a1a', 5)
    s += path('M6 36 L16 34 L14 58 L4 58 Z', '#9aa0b8', sw=3)
    s += hl(40, 44, 8, 3, op=0.6, rot=10)
    return '', s


# ---- relic objects -----------------------------------------------------

def e_globe():
    defs = radial('gb', [(0, '#8ad8ff', 1), (1, '#2a6ac0', 1)], 0.35, 0.3, 0.75)
    s = circ(64, 64, 46, 'url(#gb)')
    s += path('M34 36 Q48 26 58 36 Q54 48 62 56 Q52 68 40 60 Q30 50 34 36 Z', '#5ac85a', sw=2.5)
    s += path('M72 64 Q90 58 100 72 Q96 92 80 98 Q70 86 72 64 Z', '#5ac85a', sw=2.5)
    s += path('M74 24 Q86 26 90 36 Q80 38 74 24 Z', '#5ac85a', sw=2.5)
    s += ell(64, 64, 20, 46, 'none', stroke='#e8fcff', sw=2, extra=' stroke-opacity="0.6"')
    s += line('M18 64 L110 64', '#e8fcff', 2, extra=' stroke-opacity="0.6"')
    s += circ(64, 64, 46, 'none')
    s += ell(64, 64, 60, 16, 'none', stroke=OUT, sw=9, extra=' transform="rotate(-20,64,64)"')
    s += ell(64, 64, 60, 16, 'none', stroke='#ffd23a', sw=4, extra=' transform="rotate(-20,64,64)"')
    s += hl(44, 40, 8, 12, op=0.45, rot=40)
    return defs, s


def e_cleaver():
    blade = 'M22 28 L94 28 L94 84 Q58 96 22 82 Z'
    s = shaded(blade, '#d8dcec', '#8a90a8', 58, 58, 0.9)
    s += circ(82, 40, 5, '#5a6078', sw=2)
    s += path('M94 44 L120 44 L120 62 L94 62 Z', '#6a3a1a', sw=3.5)
    s += g(shaded(HEART, '#ff6aa8', '#c02a6a', 64, 64, 0.88), 0.3, -10, -2)
    s += hl(34, 40, 10, 3, op=0.6)
    return '', g(s, 1, -6, 8, -20)


def e_pickaxe():
    head = 'M10 44 Q64 0 118 44 Q64 22 10 44 Z'
    s = limb('M64 30 L64 118', '#8a5a2a', 9)
    s += shaded(head, '#ffd23a', '#c07a10', 64, 32, 0.9)
    s += path('M54 20 L74 20 L74 40 L54 40 Z', '#c8901a', sw=3.5)
    s += hl(34, 32, 8, 3, '#fff6c8', 0.8, -25)
    return '', g(s, 0.95, 0, 0, 30)


def e_tome(cover='#7a3ac8', cover_d='#4a1a8a', emblem=''):
    s = path('M30 20 L100 20 L100 108 L30 108 Z', '#f4ecd8')
    s += path('M22 16 L96 16 Q102 16 102 22 L102 104 L22 104 Z', cover_d)
    s += path('M22 16 L92 16 Q96 16 96 20 L96 98 L22 98 Z', cover, sw=3.5)
    s += path('M22 98 L102 104 L102 112 L30 112 Q22 112 22 104 Z', '#f4ecd8', sw=3.5)
    s += line('M30 18 L30 96', cover_d, 4)
    s += path('M22 16 L22 112', 'none')
    s += emblem
    for x, y in ((88, 22), (88, 90)):
        s += path(f'M{x} {y} L{x + 8} {y} L{x + 8} {y + 8} Z', '#ffcc3a', sw=2)
    return s


def e_arcane_tome():
    rune = circ(62, 56, 20, 'none', stroke='#ffd23a', sw=3) + path(poly(star_pts(62, 56, 18, 7, 5)), '#ffd23a', sw=2)
    return '', e_tome(emblem=rune)


def e_flame_tome():
    fl = g(path(FLAME, '#ff8a2a', sw=5) + path(FLAME_IN, '#ffd23a', sw=4), 0.36, -2, -6)
    return '', e_tome('#c8342a', '#801a1a', fl)


def e_orb():
    defs = radial('ob', [(0, '#ffffff', 1), (0.35, '#e8a0ff', 1), (1, '#6a2ac8', 1)], 0.4, 0.35, 0.7)
    s = path('M30 102 L98 102 L90 116 L38 116 Z', '#c8901a')
    s += path('M40 96 Q64 84 88 96 L92 104 L36 104 Z', '#ffcc3a', sw=3.5)
    s += circ(64, 56, 42, 'url(#ob)')
    s += sparkle(72, 62, 12, '#ffffff', stroke=None) + sparkle(52, 70, 6, '#ffffff', stroke=None)
    s += hl(46, 38, 9, 14, op=0.55, rot=40)
    return defs, s


def e_machine():
    s = ''
    teeth = []
    for i in range(10):
        a0 = math.tau * i / 10
        for da, r in ((-0.2, 40), (-0.12, 52), (0.12, 52), (0.2, 40)):
            teeth.append((64 + r * math.cos(a0 + da), 64 + r * math.sin(a0 + da)))
    s += shaded(poly(teeth), '#b8c0d0', '#6a7288', 64, 64, 0.9)
    s += circ(64, 64, 28, '#2a3a5a', sw=3.5)
    defs = radial('mc', [(0, '#ffffff', 1), (0.4, '#5affe8', 1), (1, '#1a8aa8', 1)])
    s += circ(64, 64, 20, 'url(#mc)', sw=3)
    s += line('M52 64 L60 64 L64 56 L68 72 L72 64 L78 64', OUT, 3)
    return defs, s


HORN = 'M22 110 Q8 60 40 24 Q66 2 112 10 Q72 20 60 44 Q48 72 58 110 Z'


def e_beast_horn():
    s = shaded(HORN, '#f4e8c8', '#b8a070', 50, 64, 0.9)
    s += line('M24 86 Q40 82 56 86 M26 64 Q40 56 54 64 M36 42 Q48 34 62 40', '#8a7048', 3.5)
    s += path('M20 104 L60 104 L58 116 L22 116 Z', '#8a5a2a')
    s += hl(34, 60, 3, 12, op=0.6, rot=15)
    return '', g(s, 1, 6, 0)


def e_broken_horn():
    part1 = 'M22 110 Q12 76 26 50 L46 58 L38 66 L52 70 Q48 88 58 110 Z'
    part2 = 'M34 40 Q60 4 112 10 Q72 20 62 46 L50 42 L54 36 Z'
    s = shaded(part1, '#f4e8c8', '#b8a070', 38, 84, 0.9)
    s += g(shaded(part2, '#e8dcb8', '#a89060', 74, 26, 0.9), 1, 8, -6, 8)
    s += line('M24 86 Q40 82 56 86', '#8a7048', 3.5)
    s += path('M20 104 L60 104 L58 116 L22 116 Z', '#8a5a2a')
    for x, y in ((62, 62), (74, 56), (56, 52)):
        s += path(poly([(x, y - 4), (x + 4, y), (x, y + 4), (x - 4, y)]), '#e8dcb8', sw=2)
    return '', g(s, 1, 6, 0)


def e_grail():
    cup = 'M22 16 L106 16 Q108 62 70 72 L70 92 L92 104 L92 114 L36 114 L36 104 L58 92 L58 72 Q20 62 22 16 Z'
    s = shaded(cup, '#ffd23a', '#c07a10', 64, 60, 0.92)
    s += ell(64, 18, 42, 6, '#b01a3a', sw=3)
    s += circ(64, 44, 8, '#ff3a5a', sw=3) + circ(40, 40, 4, '#4ad0ff', sw=2) + circ(88, 40, 4, '#4ad0ff', sw=2)
    s += path('M36 104 L92 104 L92 114 L36 114 Z', '#e8a82a', sw=3.5)
    s += hl(36, 36, 4, 12, '#fff6c8', 0.8, 10)
    return '', s


def e_necklace():
    s = line('M20 12 Q14 64 52 86 M108 12 Q114 64 76 86', OUT, 9) + line('M20 12 Q14 64 52 86 M108 12 Q114 64 76 86', '#ffcc3a', 4)
    for t in range(6):
        a = 0.2 + 0.22 * t
        s += circ(64 - 48 * math.cos(a) * 0.9, 20 + 62 * math.sin(a) * 0.95, 3.5, '#ffe07a', sw=2)
        s += circ(64 + 48 * math.cos(a) * 0.9, 20 + 62 * math.sin(a) * 0.95, 3.5, '#ffe07a', sw=2)
    gem = 'M64 72 L88 90 L64 124 L40 90 Z'
    s += path('M48 80 L80 80 L86 92 L42 92 Z', '#ffcc3a', sw=3.5)
    s += shaded(gem, '#4aa6ff', '#1a4ac0', 64, 96, 0.86)
    s += path('M52 90 L64 80 L76 90 L64 116 Z', '#9ad8ff', stroke=None, extra=' fill-opacity="0.6"')
    return '', s


def e_glory_crystal():
    s = ''
    for pts, c, cd in (([(24, 112), (20, 64), (34, 44), (46, 64), (44, 112)], '#ffe8a0', '#c8a040'),
                       ([(84, 112), (82, 56), (98, 36), (110, 58), (104, 112)], '#ffe8a0', '#c8a040'),
                       ([(40, 114), (42, 40), (64, 8), (86, 40), (88, 114)], '#fff6d8', '#e0b850')):
        d = poly(pts)
        s += shaded(d, c, cd, sum(p[0] for p in pts) / len(pts), 70, 0.9)
    s += line('M64 12 L64 112 M42 42 L64 56 L86 42', '#e0b850', 3)
    s += path('M14 108 L114 108 L108 120 L20 120 Z', '#6a6678')
    s += sparkle(104, 18, 10) + sparkle(20, 30, 8)
    return '', s


def e_heaven_sword():
    return '', g(sword('#e8fff4', '#7ab8a0', '#5ad0a8', '#2a5a4a', length=96), 1, 0, -4, 45)


def e_phone():
    body = 'M40 12 L88 12 Q96 12 96 20 L96 108 Q96 116 88 116 L40 116 Q32 116 32 108 L32 20 Q32 12 40 12 Z'
    s = shaded(body, '#4a4e60', '#2a2c38', 64, 64, 0.94)
    s += path('M38 24 L90 24 L90 100 L38 100 Z', '#4ac8ff', sw=3)
    s += line('M62 24 L56 48 L70 58 L58 80 L66 100 M56 48 L40 54 M70 58 L90 52', '#e8fcff', 3)
    s += circ(64, 108, 4, '#8a8ea0', stroke=None)
    s += path(poly(star_pts(100, 28, 26, 12, 7)), '#ff8a2a', sw=3.5)
    s += path(poly(star_pts(100, 28, 14, 6, 7)), '#ffe07a', stroke=None)
    return '', g(s, 1, -6, 4)


def e_charger():
    s = line('M64 78 Q64 110 30 112 Q8 112 14 92', OUT, 11) + line('M64 78 Q64 110 30 112 Q8 112 14 92', '#e8e8f0', 5)
    body = 'M36 30 L92 30 Q96 30 96 34 L96 74 Q96 82 88 82 L40 82 Q32 82 32 74 L32 34 Q32 30 36 30 Z'
    s += shaded(body, '#f4f4f8', '#b8b8c8', 64, 56, 0.92)
    s += path('M46 8 L54 8 L54 30 L46 30 Z M74 8 L82 8 L82 30 L74 30 Z', '#d8c070', sw=3)
    s += path('M68 40 L56 58 L66 58 L60 74 L74 52 L64 52 Z', '#5ae03a', sw=2.5)
    return '', s


def e_glove():
    glove = ('M30 116 L30 64 Q26 50 18 42 Q14 34 22 32 Q30 32 38 50 L38 24 Q38 16 45 16 Q52 16 52 24 L52 48 '
             'L52 16 Q52 8 60 8 Q68 8 68 16 L68 48 L68 20 Q68 12 75 12 Q82 12 82 20 L82 52 L82 30 '
             'Q82 22 89 22 Q96 22 96 30 L96 80 Q96 104 84 116 Z')
    s = shaded(glove, '#7a5a9a', '#4a3262', 62, 64, 0.92)
    s += path('M28 96 L98 96 L96 118 L28 118 Z', '#9a84b0')
    s += line('M52 26 L52 48 M68 22 L68 48 M82 30 L82 52', '#3a2650', 3)
    s += circ(100, 100, 10, '#ffd23a', sw=3) + circ(100, 100, 4, 'none', stroke='#c07a10', sw=2)
    s += hl(42, 38, 3, 9, op=0.4, rot=0)
    return '', s


def e_ring():
    s = circ(64, 78, 38, 'none', sw=22) + circ(64, 78, 38, 'none', stroke='#ffcc3a', sw=14)
    s += path('M42 52 Q64 40 86 52', 'none', stroke='#fff6c8', sw=4, extra=' stroke-opacity="0.8"')
    s += path('M46 40 L82 40 L72 52 L56 52 Z', '#c8901a', sw=3.5)
    gem = 'M64 4 L88 22 L64 46 L40 22 Z'
    s += shaded(gem, '#ff4a6a', '#a81a3a', 64, 25, 0.86)
    s += path('M54 20 L64 12 L74 20 L64 34 Z', '#ffb0c0', stroke=None, extra=' fill-opacity="0.6"')
    return '', s


def e_bone():
    d = 'M30 98 L98 30'
    s = line(d, OUT, 30) + line(d, '#f4ecd8', 22)
    for x, y in ((24, 92), (36, 104), (92, 24), (104, 36)):
        s += circ(x, y, 16, '#f4ecd8')
    s += line(d, '#f4ecd8', 22)
    s += line('M40 80 L80 40', '#c8b890', 3)
    s += hl(82, 22, 5, 3, op=0.6)
    return '', s


def e_alchemy():
    return e_potion('#5ae03a', '#2a9a3a')


# ---- frames ------------------------------------------------------------

def skill_frame(color, dark, emblem, k=0.76):
    defs0, body = emblem
    defs = defs0 + radial('fr', [(0, '#ffffff', 0.6), (0.35, color, 1), (1, dark, 1)], 0.35, 0.3, 0.8)
    s = circ(64, 64, 58, 'url(#fr)')
    s += circ(64, 64, 52, 'none', stroke='#ffffff', sw=2.5, extra=' stroke-opacity="0.5"')
    s += g(body, k)
    return doc(s, defs)


def buff_frame(good, emblem, k=0.84):
    defs, body = emblem
    rim = '#4ae05a' if good else '#ff3a3a'
    s = '<rect x="5" y="5" width="118" height="118" rx="24" fill="#241c36" stroke="#1b1426" stroke-width="10"/>'
    s += f'<rect x="5" y="5" width="118" height="118" rx="24" fill="none" stroke="{rim}" stroke-width="6"/>'
    s += g(body, k)
    return doc(s, defs)


HEX = poly([(64 + 60 * math.cos(math.pi / 3 * i - math.pi / 2), 64 + 60 * math.sin(math.pi / 3 * i - math.pi / 2))
            for i in range(6)])
HEX_IN = poly([(64 + 50 * math.cos(math.pi / 3 * i - math.pi / 2), 64 + 50 * math.sin(math.pi / 3 * i - math.pi / 2))
               for i in range(6)])


def talent_frame(color, emblem, king=False, k=0.68):
    defs0, body = emblem
    base, dark, rim = (('#6a1a2a', '#2a0610', '#ffcc3a') if king else (color, '#1e1a30', '#c8905a'))
    defs = defs0 + radial('fr', [(0, base, 1), (1, dark, 1)], 0.4, 0.35, 0.8)
    s = path(HEX, rim, sw=4)
    s += path(HEX_IN, 'url(#fr)', sw=3)
    s += g(body, k)
    return doc(s, defs)


def e_reincarnation_piece():
    """A violet crystal shard inside a ring of two chasing arrows: the cycle of runs."""
    s = ''
    for i in range(2):
        a0 = math.pi * i - math.pi / 2 + 0.35
        a1 = a0 + math.pi - 0.7
        pts = [(64 + 50 * math.cos(a0 + (a1 - a0) * t / 12), 64 + 50 * math.sin(a0 + (a1 - a0) * t / 12))
               for t in range(13)]
        s += limb('M' + ' L'.join(f'{f(x)} {f(y)}' for x, y in pts), '#b890ff', 9)
        ex, ey = pts[-1]
        tx, ty = -math.sin(a1), math.cos(a1)   # the way the arc runs at its end
        nx, ny = math.cos(a1), math.sin(a1)
        s += path(poly([(ex + tx * 14, ey + ty * 14), (ex - nx * 11, ey - ny * 11), (ex + nx * 11, ey + ny * 11)]),
                  '#b890ff', sw=3)
    shard = [(64, 22), (88, 52), (78, 104), (50, 104), (40, 52)]
    s += shaded(poly(shard), '#c8a8ff', '#6a3ad0', 64, 70, 0.9)
    s += line('M64 24 L64 102 M42 54 L64 66 L86 54', '#8a5ae8', 3)
    s += sparkle(92, 28, 8)
    return '', s


@icon('reincarnation_piece')
def _reincarnation_piece():
    return relic_frame(e_reincarnation_piece(), '#d8c0ff', 0.92)


def relic_frame(emblem, glow='#ffe8a0', k=0.9):
    defs0, body = emblem
    defs = defs0 + radial('fr', [(0, glow, 0.55), (1, glow, 0)])
    s = circ(64, 64, 62, 'url(#fr)', stroke=None)
    s += g(body, k)
    return doc(s, defs)


def badge_frame(ribbon, ribbon_d, emblem, k=0.56):
    defs0, body = emblem
    defs = defs0 + radial('fr', [(0, '#fff6c8', 1), (0.5, '#ffcc3a', 1), (1, '#b8740a', 1)], 0.38, 0.32, 0.8)
    defs += radial('fi', [(0, ribbon, 1), (1, ribbon_d, 1)], 0.4, 0.35, 0.75)
    s = path('M28 2 L56 2 L66 50 L42 60 Z', ribbon) + path('M100 2 L72 2 L62 50 L86 60 Z', ribbon_d)
    s += line('M36 4 L50 52 M92 4 L78 52', '#ffffff', 3, extra=' stroke-opacity="0.5"')
    s += path(poly(star_pts(64, 76, 50, 44, 18)), 'url(#fr)', sw=3.5)
    s += circ(64, 76, 38, '#b8740a', sw=3)
    s += circ(64, 76, 34, 'url(#fi)', sw=2.5)
    s += hl(46, 50, 8, 3, '#fff6c8', 0.7, -30)
    s += g(body, k, 0, 12)
    return doc(s, defs)


ARCH = 'M14 122 L14 54 Q14 6 64 6 Q114 6 114 54 L114 122 Z'
ARCH_IN = 'M26 114 L26 56 Q26 18 64 18 Q102 18 102 56 L102 114 Z'


def reward_frame(color, dark, emblem, k=0.62):
    defs0, body = emblem
    defs = defs0 + radial('fr', [(0, '#ffffff', 0.7), (0.3, color, 1), (1, dark, 1)], 0.5, 0.55, 0.7)
    s = shaded(ARCH, '#9a8eaa', '#5a4e6a', 64, 64, 0.94, -2, -3)
    s += path(ARCH_IN, 'url(#fr)', sw=3)
    for x, y in ((20, 64), (108, 64), (20, 96), (108, 96), (40, 12), (88, 12)):
        s += circ(x, y, 2.5, '#3a2e4a', stroke=None)
    s += g(body, k, 0, 8)
    return doc(s, defs)


def e_level_up():
    s = g(e_arrow(64, 64, True, '#6aea5a'), 2.4, 0, -6)
    s += sparkle(96, 30, 12) + sparkle(30, 92, 9)
    return '', s


def e_portal():
    s = circ(64, 64, 50, '#2a1a5a')
    s += spiral(64, 64, 44, 2.2, '#b08aff', 7)
    s += circ(64, 64, 10, '#ffffff', stroke=None, extra=' fill-opacity="0.9"')
    return '', s


def e_monster_heart(talent_emblem):
    """A heart with the talent's emblem on it: the heart of a monster kind."""
    d, body = talent_emblem
    s = shaded(HEART, '#ff5a8a', '#b01a4a', 64, 64, 0.88) + hl(36, 42, 5, 9, op=0.8, rot=30)
    s += g(body, 0.46, 0, 2)
    return d, s


# ---- the icons ---------------------------------------------------------

SKILLS = {
    0: ('#5a3ac8', '#1a0a4a', e_soul_flame),
    1: ('#6a6a8a', '#22223a', e_anti_magic),
    2: ('#6a8a2a', '#1e2a0a', e_seed),
    3: ('#3ab86a', '#0a3a1e', e_reviving_light),
    4: ('#8a6a4a', '#2a1a0a', e_shield_smash),
    5: ('#e8b83a', '#6a4a0a', e_holy_shield),
    6: ('#e8502a', '#5a1408', e_fireball),
    7: ('#e8c84a', '#6a5010', e_holy_sword_wave),
    8: ('#4a5a7a', '#141a2e', e_thorn_spear),
    9: ('#6a1a3a', '#1a0410', e_blood_burst),
    10: ('#2a8ac8', '#0a2a4a', e_barrier),
    11: ('#4a2a9a', '#12082e', e_star_drain),
    12: ('#3aa0b8', '#0a3040', e_lotus),
    13: ('#7a9ae8', '#1a2a6a', e_redemption),
    14: ('#ff7a2a', '#6a1a04', e_explosion),
    15: ('#3a6ab8', '#0e1e40', e_hourglass),
    16: ('#b83ac8', '#3a0a4a', e_mind),
    17: ('#4a2a4a', '#12060e', e_maw),
    18: ('#2a5ad8', '#0a1a5a', e_mana_armour),
    19: ('#6a7a9a', '#1e2436', e_absolute_defence),
}

BUFFS = {
    0: (False, lambda: e_flame()),
    1: (False, e_stun),
    2: (False, lambda: e_clock('#d8f0ff', pause=True)),
    3: (False, e_silence),
    4: (True, e_regen),
    5: (False, e_rot),
    6: (True, e_shield_up),
    7: (False, e_cracked_shield),
    8: (True, e_meditation),
    9: (True, e_rewind),
    10: (False, e_spores),
}

TALENTS = {
    1: ('#2a5a9a', e_split), 2: ('#5a4a8a', e_void), 3: ('#8a6a1a', e_coins), 4: ('#3a7a2a', e_acid),
    5: ('#2a7a4a', e_sprout), 6: ('#6a5a2a', e_stun), 7: ('#4a6a2a', e_poison_fog), 8: ('#8a4a5a', e_snout),
    9: ('#a83a6a', lambda: e_heart()), 10: ('#7a1a2a', e_blood_moon), 11: ('#6a2a2a', e_bite),
    12: ('#2a6a8a', e_bubbles), 13: ('#6a2a5a', e_spores), 14: ('#4a3a5a', e_web), 15: ('#8a6a1a', e_sting),
    16: ('#5a5a6a', e_stone), 17: ('#2a7a6a', e_immunity), 18: ('#3a4a7a', e_shatter),
}

KING_EMBLEMS = {99: e_authority, 100: e_scythe, 101: e_crossed_swords, 102: e_rebirth, 103: e_demon_eye,
                104: e_dragon_flame, 105: e_fist}
# the ribbon of each demon king's medal, in the colour of its aura
KING_RIBBONS = {99: ('#9a3ae8', '#5a1a9a'), 100: ('#4a4a5a', '#22222e'), 101: ('#e8b83a', '#a8740a'),
                102: ('#ff5a2a', '#a8240a'), 103: ('#e8243a', '#8a0a1a'), 104: ('#ff8a2a', '#b0400a'),
                105: ('#3aa8b8', '#1a5a6a')}

RELICS = {
    0: (e_globe, '#a8e0ff'), 1: (lambda: e_crown('#e8243a', '#8a0a1a', '#ffd23a'), '#ff8a9a'),
    2: (e_cleaver, '#ffb0d0'), 3: (e_pickaxe, '#ffe8a0'), 4: (e_arcane_tome, '#d8b0ff'), 5: (e_orb, '#e8b0ff'),
    6: (e_machine, '#a0fff0'), 7: (e_beast_horn, '#ffe8c0'), 8: (e_grail, '#ffe8a0'), 9: (e_necklace, '#a0d0ff'),
    10: (e_broken_horn, '#d8d0c0'), 11: (e_flame_tome, '#ffb080'), 12: (e_glory_crystal, '#fff0b0'),
    13: (e_heaven_sword, '#b0ffe0'), 14: (e_phone, '#ffb080'), 15: (e_charger, '#d0ffb0'),
    16: (e_glove, '#c8b0e0'), 17: (e_ring, '#ffe8a0'), 18: (e_bone, '#f0e8d0'), 19: (e_alchemy, '#b0ffa0'),
}

# the floor rewards; the hearts wear their monster's talent emblem
REWARDS = {
    0: ('#3ab86a', '#0a3a1e', e_level_up), 1: ('#e8b83a', '#6a4a0a', e_coins),
    2: ('#b8a070', '#3a2e1a', e_broken_horn), 3: ('#c84a3a', '#4a0e0a', e_bone),
    4: ('#8a5ae8', '#1e0a4a', e_portal), 5: ('#4aa6ff', '#0a2a5a', e_globe),
    6: ('#e8243a', '#4a0610', lambda: e_crown('#e8243a', '#8a0a1a', '#ffd23a')),
}
HEART_TALENTS = {101: 1, 103: 3, 104: 4, 105: 5, 108: 8, 111: 11, 112: 12, 114: 14, 116: 16, 118: 18}


def _register():
    for i, (c, d, fn) in SKILLS.items():
        ICONS[f'skill_{i}'] = (lambda c=c, d=d, fn=fn: skill_frame(c, d, fn()))
    for i, (good, fn) in BUFFS.items():
        ICONS[f'buff_{i}'] = (lambda good=good, fn=fn: buff_frame(good, fn()))
    for i, (c, fn) in TALENTS.items():
        ICONS[f'talent_{i}'] = (lambda c=c, fn=fn: talent_frame(c, fn()))
    for i, fn in KING_EMBLEMS.items():
        ICONS[f'talent_{i}'] = (lambda fn=fn: talent_frame('', fn(), king=True))
    for i, (fn, gl) in RELICS.items():
        k = 1.0 if i in (3, 13) else 0.9  # thin diagonal things may fill the box
        ICONS[f'relic_{i}'] = (lambda fn=fn, gl=gl, k=k: relic_frame(fn(), gl, k))
    for i, fn in KING_EMBLEMS.items():
        r, rd = KING_RIBBONS[i]
        ICONS[f'badge_{i}'] = (lambda fn=fn, r=r, rd=rd: badge_frame(r, rd, fn()))
    for i, (c, d, fn) in REWARDS.items():
        ICONS[f'reward_{i}'] = (lambda c=c, d=d, fn=fn: reward_frame(c, d, fn()))
    for i, t in HEART_TALENTS.items():
        c, fn = TALENTS[t]
        ICONS[f'reward_{i}'] = (lambda c=c, fn=fn: reward_frame(c, '#1e1a30', e_monster_heart(fn())))
    ICONS['badge_endless'] = lambda: badge_frame('#3a6ae8', '#1a2a8a', e_war_horn('#e8dcc0', '#a89060'))


_register()
