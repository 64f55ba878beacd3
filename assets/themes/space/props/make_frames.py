#!/usr/bin/env python3
"""Writes the frame pictures of the space theme's six animated props (props/<prop>/<frame>.svg)
and their sheets.tsv rows. Each prop is one drawing with per-frame values, so its frames stay
aligned and share one size. Run it again after changing a drawing: python3 make_frames.py"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
INK = "#2b2340"
STROKE = f'stroke="{INK}" stroke-width="5" stroke-linejoin="round" stroke-linecap="round"'
GRADIENTS = """<defs>
    <linearGradient id="metal" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#c4cbd3"/><stop offset="1" stop-color="#8a93a2"/></linearGradient>
    <linearGradient id="screen" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8fd6f3"/><stop offset="1" stop-color="#2a7fc1"/></linearGradient>
    <linearGradient id="glass" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#ffffff" stop-opacity="0.9"/><stop offset="1" stop-color="#d9eef8" stop-opacity="0.9"/></linearGradient>
  </defs>"""


def sparkle(x, y, r, colour="#ffd23f"):
    """A four-pointed twinkle, the props' sign of magic and of vanishing."""
    q = r * 0.3
    return (f'<path d="M{x} {y - r} L{x + q} {y - q} L{x + r} {y} L{x + q} {y + q} L{x} {y + r} '
            f'L{x - q} {y + q} L{x - r} {y} L{x - q} {y - q} Z" fill="{colour}"/>')


def cable(f):
    # The plug sits in the wall socket at (84, 13); a spark runs along the cable in frames 2-4.
    path = "M84 13 C84 50 96 70 70 74 C40 78 20 60 34 48 C46 38 60 60 40 76 C30 84 12 84 6 80"
    spark = ""
    if f > 1:
        x, y = [(86, 44), (54, 72), (36, 56)][f - 2]
        spark = sparkle(x, y, 16) + sparkle(x + 10, y - 12, 7, "#ffffff")
    return 130, 90, f"""<rect x="74" y="6" width="20" height="22" rx="5" fill="#fff6e0"/>
    <path d="{path}" fill="none" stroke-width="14"/>
    <path d="{path}" fill="none" stroke="#ff8c42" stroke-width="6"/>
    {spark}"""


def computer(f):
    # A desktop computer: monitor on a neck, a keyboard in front and a mouse on its cord.
    # Frames 1-10: a smiling face on the screen blinks and a progress bar fills; 11-13: the
    # screen shrinks to a line and a dot, the computer switching itself off.
    face = ""
    if f <= 10:
        eye = 3 if f in (4, 8) else 7
        bar = 10 + 7 * f
        face = f"""<g fill="{INK}" stroke="none"><ellipse cx="56" cy="34" rx="7" ry="{eye}"/><ellipse cx="86" cy="34" rx="7" ry="{eye}"/></g>
    <path d="M56 50 Q71 61 86 50" fill="none" stroke-width="4"/>
    <rect x="30" y="64" width="82" height="8" rx="4" fill="#1d2340" stroke="none"/>
    <rect x="30" y="64" width="{bar}" height="8" rx="4" fill="#a7e04f" stroke="none"/>"""
        screen = '<rect x="16" y="12" width="110" height="68" rx="8" fill="url(#screen)"/>'
    else:
        h = {11: 16, 12: 4, 13: 2}[f]
        w = {11: 100, 12: 54, 13: 4}[f]
        screen = (f'<rect x="16" y="12" width="110" height="68" rx="8" fill="#1d2340"/>'
                  f'<rect x="{71 - w / 2}" y="{46 - h / 2}" width="{w}" height="{h}" rx="2" fill="#ffffff" stroke="none"/>')
        if f == 13:
            screen += sparkle(71, 46, 20, "#ffffff")
    keys = "".join(f'<rect x="{22 + 11 * i + (5 if row else 0)}" y="{109 + 6 * row}" width="8" height="4" rx="1.5" fill="#fff6e0" stroke="none"/>'
                   for row in (0, 1) for i in range(8 - row))
    return 150, 130, f"""<path d="M126 118 C136 118 138 108 134 100 C130 94 136 90 142 92" fill="none" stroke-width="3"/>
    <path d="M62 88 L58 100 H84 L80 88 Z" fill="url(#metal)"/>
    <path d="M22 104 H120 L128 126 H14 Z" fill="url(#metal)"/>
    {keys}
    <rect x="30" y="120" width="82" height="4" rx="2" fill="#fff6e0" stroke="none"/>
    <ellipse cx="126" cy="120" rx="10" ry="7" fill="url(#metal)"/>
    <path d="M126 113 V119" fill="none" stroke-width="2.5"/>
    <rect x="6" y="4" width="130" height="86" rx="12" fill="url(#metal)"/>
    {screen}
    {face}
    <circle cx="122" cy="85" r="3" fill="{'#a7e04f' if f % 2 else '#ffd23f'}" stroke="none"/>"""


def television(f):
    # An old television: cabinet on four legs, rounded screen, two knobs and a rabbit-ear
    # antenna. Frames 1-12: the picture changes channel (a planet, a star, a fish, a smile, in
    # turn); 13-15: it switches off to a shrinking bright dot.
    shows = [
        '<circle cx="70" cy="58" r="22" fill="#8e5bd8"/><ellipse cx="70" cy="58" rx="36" ry="8" fill="none" stroke="#ff8c42" stroke-width="5"/>',
        sparkle(70, 58, 28),
        '<path d="M44 58 C56 38 84 38 92 58 C84 78 56 78 44 58 Z M92 58 L108 44 V72 Z" fill="#ff8c42"/><circle cx="58" cy="54" r="4" fill="#2b2340" stroke="none"/>',
        '<circle cx="70" cy="58" r="26" fill="#ffd23f"/><circle cx="61" cy="52" r="4" fill="#2b2340" stroke="none"/><circle cx="79" cy="52" r="4" fill="#2b2340" stroke="none"/><path d="M58 66 Q70 76 82 66" fill="none" stroke-width="4"/>',
    ]
    colours = ["#5bc0eb", "#1d2340", "#a7e04f", "#ff5d8f"]
    if f <= 12:
        k = (f - 1) // 3
        bg = colours[k]
        content = shows[k]
    else:
        bg = "#1d2340"
        r = {13: 14, 14: 8, 15: 3}[f]
        content = f'<circle cx="70" cy="58" r="{r}" fill="#ffffff" stroke="none"/>'
    return 140, 120, f"""<path d="M70 24 L44 4 M70 24 L98 6" fill="none" stroke-width="4"/>
    <circle cx="44" cy="4" r="4" fill="#e63946"/><circle cx="98" cy="6" r="4" fill="#e63946"/>
    <path d="M22 100 L16 116 M118 100 L124 116" fill="none" stroke-width="6"/>
    <rect x="6" y="20" width="128" height="82" rx="16" fill="#c47a4a"/>
    <ellipse cx="70" cy="26" rx="12" ry="6" fill="url(#metal)"/>
    <clipPath id="tube"><rect x="16" y="30" width="86" height="62" rx="14"/></clipPath>
    <rect x="16" y="30" width="86" height="62" rx="14" fill="{bg}"/>
    <g stroke-width="4" clip-path="url(#tube)" transform="translate(59 61) scale(0.78) translate(-70 -58)">{content}</g>
    <rect x="16" y="30" width="86" height="62" rx="14" fill="none"/>
    <circle cx="118" cy="46" r="7" fill="url(#metal)"/><path d="M118 41 V46" fill="none" stroke-width="2.5"/>
    <circle cx="118" cy="68" r="7" fill="url(#metal)"/><path d="M114 68 H118" fill="none" stroke-width="2.5"/>
    <path d="M112 84 H124 M112 90 H124" fill="none" stroke-width="2.5"/>"""


def tablet(f):
    # A tablet on its stand, in landscape: bezel with a camera dot and a round home button, a
    # row of app icons at the foot of the screen; frames 2-9 draw a golden star above them
    # stroke by stroke.
    star = [(55, 16), (63, 30), (80, 31), (68, 41), (71, 56), (55, 48), (39, 56), (42, 41), (30, 31), (47, 30)]
    shown = max(0, f - 1) + 1 if f > 1 else 0
    drawing = ""
    if shown:
        pts = star[: min(shown + 1, len(star))] + ([star[0]] if shown >= 9 else [])
        d = "M" + " L".join(f"{x} {y}" for x, y in pts)
        fill = "#ffd23f" if shown >= 9 else "none"
        drawing = f'<path d="{d}" fill="{fill}" stroke="#ff8c42" stroke-width="3.5"/>'
    apps = "".join(f'<rect x="{24 + 16 * i}" y="53" width="11" height="8" rx="2.5" fill="{c}" stroke="none"/>'
                   for i, c in enumerate(["#e63946", "#ffd23f", "#5cbf3a", "#8e5bd8"]))
    return 110, 80, f"""<path d="M30 78 L40 62 M80 78 L70 62" fill="none"/>
    <rect x="4" y="4" width="102" height="64" rx="10" fill="#8e5bd8"/>
    <rect x="16" y="10" width="78" height="52" rx="4" fill="#d9eef8" stroke-width="3"/>
    {apps}
    {drawing}
    <circle cx="10" cy="36" r="1.8" fill="{INK}" stroke="none"/>
    <circle cx="100" cy="36" r="3.5" fill="#c9a6f0" stroke-width="2.5"/>"""


def potion(f):
    # A round flask of bubbling potion: bubbles rise and pop above its neck, and the liquid's
    # colour drifts from purple through pink and back (22 frames, 0.1 s each).
    hues = ["#8e5bd8", "#a35fd0", "#c060b8", "#e061a4", "#ff5d8f", "#e061a4", "#c060b8", "#a35fd0"]
    liquid = hues[(f - 1) % len(hues)] if f > 1 else hues[0]
    level = 68 + 3 * math.sin(f * 0.9)
    bubbles = []
    for k in range(3):
        t = ((f - 1) / 22 + k / 3) % 1
        y = 96 - t * 100
        x = 45 + 10 * math.sin(6 * t + k * 2)
        r = 4 + 4 * t
        if f > 1 and y > level + 6:
            bubbles.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="#ffffff" fill-opacity="0.7" stroke="none"/>')
        elif f > 1:
            bubbles.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="{liquid}" fill-opacity="0.8" stroke-width="3"/>')
    liquid_clip = f'<clipPath id="inside"><circle cx="45" cy="86" r="30"/></clipPath>'
    return 90, 120, f"""<defs>{liquid_clip}</defs>
    <circle cx="45" cy="86" r="32" fill="url(#glass)"/>
    <g clip-path="url(#inside)"><rect x="0" y="{level:.1f}" width="90" height="60" fill="{liquid}" stroke="none"/></g>
    <circle cx="45" cy="86" r="32" fill="none"/>
    <path d="M35 56 V36 H55 V56" fill="url(#glass)"/>
    <rect x="31" y="28" width="28" height="10" rx="4" fill="#8d5a3b"/>
    <circle cx="34" cy="76" r="6" fill="#ffffff" fill-opacity="0.6" stroke="none"/>
    {''.join(bubbles)}"""


def robot(f):
    # Frames 1-10: the robot waves its right arm and blinks its antenna; 11-13: it fades into
    # sparkles, teleporting away.
    wave = [0, -20, -40, -60, -40, -20, -40, -60, -40, -20][f - 1] if f <= 10 else 0
    lamp = "#e63946" if f % 2 else "#ffd23f"
    fade = {11: 0.6, 12: 0.25, 13: 0.0}.get(f, 1.0)
    body = f"""<g opacity="{fade}">
    <path d="M65 30 V14" fill="none"/><circle cx="65" cy="12" r="7" fill="{lamp}"/>
    <path d="M30 88 L14 112" fill="none" stroke-width="12"/><path d="M30 88 L14 112" fill="none" stroke="#9aa5b1" stroke-width="5"/>
    <g transform="rotate({wave} 100 88)"><path d="M100 88 L116 112" fill="none" stroke-width="12"/><path d="M100 88 L116 112" fill="none" stroke="#9aa5b1" stroke-width="5"/><circle cx="116" cy="114" r="8" fill="#ff8c42"/></g>
    <circle cx="14" cy="114" r="8" fill="#ff8c42"/>
    <rect x="42" y="120" width="16" height="24" rx="4" fill="url(#metal)"/><rect x="72" y="120" width="16" height="24" rx="4" fill="url(#metal)"/>
    <rect x="28" y="72" width="74" height="54" rx="12" fill="#5bc0eb"/>
    <circle cx="65" cy="98" r="10" fill="#ffd23f"/>
    <rect x="24" y="28" width="82" height="48" rx="16" fill="url(#metal)"/>
    <rect x="34" y="38" width="62" height="28" rx="10" fill="#1d2340"/>
    <circle cx="52" cy="52" r="6" fill="#a7e04f" stroke="none"/><circle cx="78" cy="52" r="6" fill="#a7e04f" stroke="none"/>
    </g>"""
    sparks = ""
    if f >= 11:
        s = {11: 10, 12: 16, 13: 20}[f]
        sparks = sparkle(40, 60, s) + sparkle(90, 90, s) + sparkle(60, 120, s * 0.8, "#ffffff")
    return 130, 150, body + sparks


PROPS = [
    ("cavo_space.plist", "cable", 7, 4, cable),
    ("computer_space.plist", "computer", 11, 13, computer),
    ("tv_space.plist", "television", 8, 15, television),
    ("tablet_space.plist", "tablet", 13, 9, tablet),
    ("pozione_space.plist", "potion", 9, 22, potion),
    ("robot_space.plist", "robot", 10, 13, robot),
]

# Each prop drawn a little smaller about its centre so that no frame reaches the picture's
# edge (a waving hand or a rising bubble would be cut off there).
FIT = {"cable": 0.913, "computer": 0.84, "television": 0.9, "tablet": 0.902,
       "potion": 0.792, "robot": 0.816}

# How far (right, down) each prop is drawn from the point the scene puts its picture's centre
# on, in background pixels: the robot, the potion, the computer and the television lean out
# from under the board onto the cabin's walls, where they show beside it on every window
# shape. The picture grows by twice the offset, so its centre stays on the scene's point.
OFFSET = {"cable": (0, 0), "computer": (228, 4), "television": (35, 103), "tablet": (0, 0),
          "potion": (-78, 0), "robot": (-128, -58)}


def main():
    rows = ["# Space props: one sheet each, its frames in order, all at the background's pixel scale",
            "# (they are drawn inside the background). Written by props/make_frames.py.",
            "# sheet\tframe\tsource\twidth\theight"]
    for sheet, name, number, count, draw in PROPS:
        os.makedirs(os.path.join(HERE, name), exist_ok=True)
        for f in range(1, count + 1):
            w, h, body = draw(f)
            dx, dy = OFFSET[name]
            pw, ph = w + 2 * abs(dx), h + 2 * abs(dy)
            frame = f"anim{number}_{f}"
            svg = (f'<?xml version="1.0" encoding="UTF-8"?>\n'
                   f'<!-- Space {name}, frame {f} of {count} ({frame}); written by make_frames.py. -->\n'
                   f'<svg xmlns="http://www.w3.org/2000/svg" width="{pw}" height="{ph}" viewBox="0 0 {pw} {ph}">\n'
                   f'<g transform="translate({pw / 2 + dx:g} {ph / 2 + dy:g}) scale({FIT[name]}) translate({-w / 2:g} {-h / 2:g})">\n'
                   f'  {GRADIENTS}\n  <g {STROKE}>\n    {body}\n  </g>\n</g>\n</svg>\n')
            with open(os.path.join(HERE, name, f"{frame}.svg"), "w") as out:
                out.write(svg)
            rows.append(f"{sheet}\t{frame}\tprops/{name}/{frame}.svg\t{pw}\t{ph}")
    with open(os.path.join(HERE, "..", "sheets.tsv"), "w") as out:
        out.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
