#!/usr/bin/env python3
"""Checks data/Art: every picture and icon the game needs is there, has the
128 box, and uses only what SDL2_image's SVG loader draws (no text, CSS,
filters...). Icons must also leave their corners transparent: no full-box
backdrop, so they sit on any panel."""
import os
import sys
import xml.etree.ElementTree as ET

NEEDED = (['slime'] + [f'monster_{i}' for i in range(1, 19)] + [f'king_{i}' for i in range(99, 106)]
          + [f'floor_{i}' for i in range(6)]
          + ['fog', 'ore_10', 'ore_11', 'ore_12', 'chest', 'chest_used', 'fountain', 'fountain_empty',
             'hole', 'event', 'crown', 'panel', 'button'])
KINGS = list(range(99, 106))
ICONS = ([f'skill_{i}' for i in range(20)] + [f'buff_{i}' for i in range(11)]
         + [f'talent_{i}' for i in list(range(1, 19)) + KINGS] + [f'relic_{i}' for i in range(20)]
         + [f'badge_{i}' for i in KINGS] + ['badge_endless', 'reincarnation_piece']
         + [f'reward_{i}' for i in (0, 1, 2, 3, 4, 5, 6, 101, 103, 104, 105, 108, 111, 112, 114, 116, 118)])
ELEMENTS = {'svg', 'defs', 'g', 'path', 'rect', 'circle', 'ellipse', 'line', 'polyline', 'polygon',
            'linearGradient', 'radialGradient', 'stop'}
NO_ATTRS = {'style', 'class', 'filter', 'mask', 'clip-path'}


def check(p, name, is_icon):
    bad = []
    if not os.path.exists(p):
        return [f'{name}: missing']
    root = ET.parse(p).getroot()
    if root.get('viewBox') != '0 0 128 128':
        bad.append(f'{name}: viewBox is {root.get("viewBox")}')
    for el in root.iter():
        tag = el.tag.split('}')[-1]
        if tag not in ELEMENTS:
            bad.append(f'{name}: <{tag}> is not drawn by the loader')
        for a in el.attrib:
            if a in NO_ATTRS:
                bad.append(f'{name}: attribute {a} is not supported')
        if tag in ('linearGradient', 'radialGradient'):
            for a in ('cx', 'cy', 'r', 'x1', 'y1', 'x2', 'y2'):
                v = el.get(a)
                if v is not None and not v.endswith('%'):
                    bad.append(f'{name}: gradient {a}="{v}" must be a percentage')
        if is_icon and tag == 'rect' and el.get('rx') in (None, '0') \
                and float(el.get('width', 0)) >= 128 and float(el.get('height', 0)) >= 128:
            bad.append(f'{name}: icons keep a transparent background, no full-box backdrop')
    return bad


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    art = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', '..', 'data', 'Art')
    bad = []
    for name in NEEDED:
        bad += check(os.path.join(art, name + '.svg'), name, False)
    for name in ICONS:
        bad += check(os.path.join(art, 'icons', name + '.svg'), 'icons/' + name, True)
    icon_dir = os.path.join(art, 'icons')
    if os.path.isdir(icon_dir):
        for fn in sorted(os.listdir(icon_dir)):
            if fn.endswith('.svg') and fn[:-4] not in ICONS:
                bad.append(f'icons/{fn}: not an icon the game knows')
    for line in bad:
        print(line)
    print(f'{len(NEEDED)} pictures and {len(ICONS)} icons checked, {len(bad)} problems')
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
