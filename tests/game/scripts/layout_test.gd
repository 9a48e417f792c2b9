# The design area fitted to different windows and pixel densities: innerLayer, the background,
# the bottom row pinned 160 design points above the window's bottom edge.

#! run --size 640x960
wait 5.1
find name=innerLayer
#> {"nodes": [{"type": "Layer", "z": 2, "anchor": [0, 0], "scale": [1, 1], "pos": [0, 0]}]}
find file=bg.png
#> {"nodes": [{"z": 0, "pos": [320, 480], "scale": [0.6667, 0.6667], "world": [320, 480]}]}
find class=MenuItemSpriteScale,frame=bt_Music.png
#> {"nodes": [{"world": [518, 160]}]}

#! run --size 640x960 --csf 2
# Twice the pixels, the same layout in points.
wait 5.1
find name=innerLayer
#> {"nodes": [{"scale": [1, 1], "pos": [0, 0]}]}
find file=bg.png
#> {"nodes": [{"scale": [0.6667, 0.6667]}]}
find class=MenuItemSpriteScale,frame=bt_Music.png
#> {"nodes": [{"world": [518, 160]}]}
log
#> {"log": {"$has": ["Size of screen : 640.000000, 960.000000", "INNNER LAYER SCALE : 1.000000"]}}
tapnode frame=bt_start.png
wait 1
tapnode frame=bt_fromscratch.png
frames 1
find type=Label
#> {"nodes": [{"text": "Choose your mold!", "pos": [320, 920], "world": [320, 920]}]}

#! run --size 720x1280
wait 5.1
find name=innerLayer
#> {"nodes": [{"scale": [1.125, 1.125], "pos": [0, 100]}]}
find file=bg.png
#> {"nodes": [{"pos": [360, 640], "scale": [2, 2]}]}
find class=MenuItemSpriteScale,frame=bt_Music.png
#> {"nodes": [{"pos": [518, 71.11], "world": [582.75, 180]}]}
wait 1
find frame=logo.png
#> {"nodes": [{"pos": [320, 800], "world": [360, 1000]}]}

#! run --size 360x640 --csf 2
wait 5.1
find name=innerLayer
#> {"nodes": [{"scale": [0.5625, 0.5625], "pos": [0, 50]}]}
find class=MenuItemSpriteScale,frame=bt_Music.png
#> {"nodes": [{"world": [291.375, 90]}]}

#! run --size 768x1024
wait 5.1
find name=innerLayer
#> {"nodes": [{"scale": [1.0667, 1.0667], "pos": [42.667, 0]}]}
find file=bg.png
#> {"nodes": [{"scale": [0.8, 0.8]}]}
find class=MenuItemSpriteScale,frame=bt_Music.png
#> {"nodes": [{"pos": [518, 160], "world": [595.2, 170.67]}]}

#! run --size 1280x720
# Wide: fitted to the height, centred, background covering the width.
wait 5.1
find name=innerLayer
#> {"nodes": [{"scale": [0.75, 0.75], "pos": [400, 0]}]}
find file=bg.png
#> {"nodes": [{"scale": [1.3333, 1.3333]}]}
find class=MenuItemSpriteScale,frame=bt_Music.png
#> {"nodes": [{"world": [788.5, 120]}]}
dtap 518 160
frames 1
settings
#> {"settings": {"mute_music": true}}
