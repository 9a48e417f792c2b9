# The stick choice started from the catalog: 37 sticks across the screen in a list that follows
# the finger within 0 to 3500, a release anywhere across a row choosing that row's stick, the
# chosen stick sliding out, Next storing stick and carrying the mold on to the timer.

#! run
set shape int 3
set flavor int 4
start LayerStick
frames 1
scene
#> {"scene": "LayerStick", "stack": ["LayerStick"]}
# The filled mold is carried on, never shown here.
find type=RenderTexture
#> {"nodes": []}
held moldTexture
#> {"nodes": [{"type": "RenderTexture", "size": [1024, 1024]}]}
find name=innerLayer
#> {"nodes": [{"pos": [0, 0], "scale": [1, 1]}]}
find name=scrollLayer
#> {"nodes": [{"z": 0, "pos": [0, 0]}]}
find type=Sprite,tag=1
#> {"nodes": [{"frame": "st1.png", "pos": [140, 884], "rot": -90, "z": 0}]}
find type=Sprite,tag=8
#> {"nodes": [{"frame": "st8.png", "world": [140, 44]}]}
find type=Sprite,tag=37
#> {"nodes": [{"frame": "st37.png", "pos": [140, -3436], "rot": -90}]}
find name=nextItem
#> {"nodes": [{"class": "MenuItemSpriteScale", "frame": "bt_Next.png", "pos": [8000, 70]}]}
find type=Label
#> {"nodes": [{"text": "Choose your stick. Scroll for more!", "pos": [320, 920], "z": 0}]}
# A touch far outside the window that lands on the parked arrow before any stick is chosen
# hands nothing on (the game's monkey found it crashing).
sounds
tapnode name=nextItem
frames 1
scene
#> {"scene": "LayerStick", "stack": ["LayerStick"]}
settings
#> {"settings": {"stick": {"$absent": true}}}
find name=scrollHint
#> {"nodes": [{"frame": "g-scroll.png", "pos": [320, 480], "z": 255}]}
# Down at the top stays at the top; up beyond the end stops at 3500.
drag 320 700 320 300 8
find name=scrollLayer
#> {"nodes": [{"pos": [0, 0]}]}
drag 320 100 320 900 8
drag 320 100 320 900 8
drag 320 100 320 900 8
drag 320 100 320 900 8
find name=scrollLayer
#> {"nodes": [{"pos": [0, 3200]}]}
drag 320 100 320 900 8
find name=scrollLayer
#> {"nodes": [{"pos": [0, 3500]}]}
find type=Sprite,tag=30
#> {"nodes": [{"world": [140, 904]}]}
find type=Sprite,tag=37
#> {"nodes": [{"world": [140, 64]}]}
find name=nextItem
#> {"nodes": [{"pos": [8000, 70]}]}
# A second finger does not move the list the first one holds.
ddown 320 500
ddown 320 300 1
dmove 320 900 1
dup 320 900 1
dup 320 500
find name=scrollLayer
#> {"nodes": [{"pos": [0, 3500]}]}
sounds
# Far right across the last row: stick 37 slides out and Next comes in.
dtap 630 64
find type=Sprite,tag=37
#> {"nodes": [{"pos": [140, -3436], "actions": 1}]}
find type=ParticleSystem
#> {"nodes": [{"file": "Star.plist", "pos": [630, 64], "z": 255}]}
frames 12
find type=Sprite,tag=37
#> {"nodes": [{"pos": [240, -3436], "actions": 0}]}
find name=nextItem
#> {"nodes": [{"pos": [560, 70]}]}
sounds
#> {"sounds": [{"op": "effect", "file": "button.mp3"}]}
# In the gap between rows 36 and 37: nothing chosen, the chosen stick slides out again.
dtap 320 124
find type=Sprite,tag=37
#> {"nodes": [{"pos": [140, -3436], "actions": 1}]}
sounds
#> {"sounds": []}
frames 12
find type=Sprite,tag=37
#> {"nodes": [{"pos": [240, -3436]}]}
# Far left across row 36: 37 goes back at once while 36 slides out.
dtap 2 184
find type=Sprite,tag=37
#> {"nodes": [{"pos": [140, -3436], "actions": 0}]}
frames 6
find type=Sprite,tag=36
#> {"nodes": [{"pos": [{"$approx": 190, "tol": 20}, -3316], "actions": 1}]}
frames 6
find type=Sprite,tag=36
#> {"nodes": [{"pos": [240, -3316], "actions": 0}]}
sounds
#> {"sounds": [{"op": "effect", "file": "button.mp3"}]}
# More than 20 points is a drag: the list has moved with it and nothing is chosen.
ddown 320 400
dmove 320 385
dmove 320 379
dup 320 379
find name=scrollLayer
#> {"nodes": [{"pos": [0, 3479]}]}
sounds
#> {"sounds": []}
# A wobble of 8 points scrolls by it and still chooses the stick under the release point:
# stick 33 lies at 884 - 3840 + 3479 = 523 before the wobble, 531 after it.
ddown 300 520
dmove 306 528
dup 306 528
find name=scrollLayer
#> {"nodes": [{"pos": [0, 3487]}]}
frames 12
find type=Sprite,tag=33
#> {"nodes": [{"pos": [240, -2956]}]}
find type=Sprite,tag=36
#> {"nodes": [{"pos": [140, -3316]}]}
tapnode name=nextItem
frames 1
scene
#> {"scene": "LayerTimer", "stack": ["LayerTimer"]}
settings
#> {"settings": {"stick": 33}}
sounds
#> {"sounds": {"$has": [{"op": "effect", "file": "button.mp3"}, {"op": "effect", "file": "itemchoose.mp3"}]}}
log
#> {"log": ["NEW POS : 0.000000, 0.000000"]}

#! run --size 720x1280 --csf 2
# A tall window: the caption 40 design points below its top edge, moved down by twice the
# banner strip; Next comes in 70 design points above its bottom edge. Back leaves without
# storing the choice (the store still holds the last run's stick).
set adHeight int 30
start LayerStick
frames 1
find type=Label
#> {"nodes": [{"pos": [320, 948.89]}]}
find name=nextItem
#> {"nodes": [{"pos": [8000, -18.89]}]}
dtap 100 884
find name=nextItem
#> {"nodes": [{"pos": [560, -18.89]}]}
back
frames 1
scene
#> {"scene": "PreMenu", "stack": ["PreMenu"]}
settings
#> {"settings": {"stick": 33}}
log
#> {"log": ["NEW POS : 0.000000, 0.000000", "Size of screen : 720.000000, 1280.000000", "INNNER LAYER SCALE : 1.125000", "Got here"]}
