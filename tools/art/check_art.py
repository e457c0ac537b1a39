#!/usr/bin/env python3
"""Checks data/Art: every picture the game needs is there, has the 128 box,
and uses only what SDL2_image's SVG loader draws (no text, CSS, filters...)."""
import os
import sys
import xml.etree.ElementTree as ET

NEEDED = (['slime'] + [f'monster_{i}' for i in range(1, 19)] + [f'king_{i}' for i in range(99, 106)]
          + [f'floor_{i}' for i in range(6)]
          + ['fog', 'ore_10', 'ore_11', 'ore_12', 'chest', 'chest_used', 'fountain', 'fountain_empty',
             'hole', 'event', 'crown', 'panel', 'button'])
ELEMENTS = {'svg', 'defs', 'g', 'path', 'rect', 'circle', 'ellipse', 'line', 'polyline', 'polygon',
            'linearGradient', 'radialGradient', 'stop'}
NO_ATTRS = {'style', 'class', 'filter', 'mask', 'clip-path'}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    art = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', '..', 'data', 'Art')
    bad = []
    for name in NEEDED:
        p = os.path.join(art, name + '.svg')
        if not os.path.exists(p):
            bad.append(f'{name}: missing')
            continue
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
    for line in bad:
        print(line)
    print(f'{len(NEEDED)} pictures checked, {len(bad)} problems')
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
