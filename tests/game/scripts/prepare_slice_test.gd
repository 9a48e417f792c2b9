# Slicing fruit: launches, slices, the fruit list, two fingers, the hand-over and Back.
#
# Fruit is launched every 0.7 seconds from y -100 at a random x; three frames later every new
# fruit lies within 52 points across and 34 points up or down of one of the points of a row
# at y -37, x 0, 80, ..., 640. Moving a finger along that row three frames after each launch
# therefore slices every fruit, whatever the random draws.

#! run
set flavor int 4
start LayerSlice
frames 1
scene
#> {"scene": "LayerSlice", "stack": ["LayerSlice"]}
find type=Label
#> {"nodes": [{"text": "Slice the fruit!", "pos": [320, 920]}]}
sounds
#> {"sounds": {"$has": [{"op": "preload", "file": "fruitcut-1.mp3"}, {"op": "preload", "file": "fruitcut-2.mp3"}]}}
# The first fruit comes 0.7 seconds after the scene came on stage: an invisible carrier with
# its visible face (tag 2) that spins.
frames 41
find name=fruit
#> {"nodes": []}
frames 1
find name=fruit
#> {"nodes": [{"frame": "fr4.png", "opacity": 0, "z": 2, "pos": [{"$approx": 320, "tol": 320}, -100], "actions": 1}]}
find tag=2
#> {"nodes": [{"frame": "fr4.png", "opacity": 255, "z": 1, "pos": [85, 85], "actions": 1}]}
# A tap slices nothing: only moves slice.
frames 3
ddown 0 -37
frames 1
dup 0 -37
dtap 80 -37
dtap 160 -37
dtap 240 -37
dtap 320 -37
dtap 400 -37
dtap 480 -37
dtap 560 -37
dtap 640 -37
find tag=2
#> {"nodes": [{"opacity": 255}]}
sounds
#> {"sounds": {"$lacks": {"op": "effect"}}}
# A fruit that has landed leaves the scene and the fruit list: after 2.4 seconds the first one
# is gone and three are in flight (launched 0.7, 1.4 and 2.1 seconds after the first).
frames 130
find name=fruit
#> {"nodes": {"$len": 3}}
# Nothing is left where the first one landed, at y -100: a finger along that row finds no
# fruit to slice (the fruits in flight are far above it).
ddown -80 -100
dmove -80 -100
dmove 0 -100
dmove 80 -100
dmove 160 -100
dmove 240 -100
dmove 320 -100
dmove 400 -100
dmove 480 -100
dmove 560 -100
dmove 640 -100
dmove 720 -100
dup 720 -100
frames 1
sounds
#> {"sounds": {"$lacks": {"op": "effect"}}}
back
frames 1
scene
#> {"scene": "PreMenu", "stack": ["PreMenu"]}

#! run
# Two fingers slice on their own paths, the left half of the row with finger 0 and the right
# half with finger 1: every fruit is sliced once, with its splash in the flavor colour.
set flavor int 4
start LayerSlice
frames 1
ddown 0 -37 0
ddown 640 -37 1
frames 44
dmove 0 -37 0
dmove 80 -37 0
dmove 160 -37 0
dmove 240 -37 0
dmove 320 -37 1
dmove 400 -37 1
dmove 480 -37 1
dmove 560 -37 1
dmove 640 -37 1
frames 1
find tag=2
#> {"nodes": [{"opacity": 0}]}
sounds
#> {"sounds": {"$has": [{"op": "effect", "loop": false}]}}
# Twelve more launches, twelve more slices.
frames 42
dmove 0 -37 0
dmove 80 -37 0
dmove 160 -37 0
dmove 240 -37 0
dmove 320 -37 1
dmove 400 -37 1
dmove 480 -37 1
dmove 560 -37 1
dmove 640 -37 1
frames 42
dmove 0 -37 0
dmove 80 -37 0
dmove 160 -37 0
dmove 240 -37 0
dmove 320 -37 1
dmove 400 -37 1
dmove 480 -37 1
dmove 560 -37 1
dmove 640 -37 1
frames 42
dmove 0 -37 0
dmove 80 -37 0
dmove 160 -37 0
dmove 240 -37 0
dmove 320 -37 1
dmove 400 -37 1
dmove 480 -37 1
dmove 560 -37 1
dmove 640 -37 1
frames 42
dmove 0 -37 0
dmove 80 -37 0
dmove 160 -37 0
dmove 240 -37 0
dmove 320 -37 1
dmove 400 -37 1
dmove 480 -37 1
dmove 560 -37 1
dmove 640 -37 1
frames 42
dmove 0 -37 0
dmove 80 -37 0
dmove 160 -37 0
dmove 240 -37 0
dmove 320 -37 1
dmove 400 -37 1
dmove 480 -37 1
dmove 560 -37 1
dmove 640 -37 1
frames 42
dmove 0 -37 0
dmove 80 -37 0
dmove 160 -37 0
dmove 240 -37 0
dmove 320 -37 1
dmove 400 -37 1
dmove 480 -37 1
dmove 560 -37 1
dmove 640 -37 1
frames 42
dmove 0 -37 0
dmove 80 -37 0
dmove 160 -37 0
dmove 240 -37 0
dmove 320 -37 1
dmove 400 -37 1
dmove 480 -37 1
dmove 560 -37 1
dmove 640 -37 1
frames 42
dmove 0 -37 0
dmove 80 -37 0
dmove 160 -37 0
dmove 240 -37 0
dmove 320 -37 1
dmove 400 -37 1
dmove 480 -37 1
dmove 560 -37 1
dmove 640 -37 1
frames 42
dmove 0 -37 0
dmove 80 -37 0
dmove 160 -37 0
dmove 240 -37 0
dmove 320 -37 1
dmove 400 -37 1
dmove 480 -37 1
dmove 560 -37 1
dmove 640 -37 1
frames 42
dmove 0 -37 0
dmove 80 -37 0
dmove 160 -37 0
dmove 240 -37 0
dmove 320 -37 1
dmove 400 -37 1
dmove 480 -37 1
dmove 560 -37 1
dmove 640 -37 1
frames 42
dmove 0 -37 0
dmove 80 -37 0
dmove 160 -37 0
dmove 240 -37 0
dmove 320 -37 1
dmove 400 -37 1
dmove 480 -37 1
dmove 560 -37 1
dmove 640 -37 1
frames 42
dmove 0 -37 0
dmove 80 -37 0
dmove 160 -37 0
dmove 240 -37 0
dmove 320 -37 1
dmove 400 -37 1
dmove 480 -37 1
dmove 560 -37 1
dmove 640 -37 1
frames 42
sounds
#> {"sounds": {"$len": 12}}
scene
#> {"scene": "LayerSlice"}
# The fourteenth slice stops the launches; the coloured stirring follows 2 seconds later.
dmove 0 -37 0
dmove 80 -37 0
dmove 160 -37 0
dmove 240 -37 0
dmove 320 -37 1
dmove 400 -37 1
dmove 480 -37 1
dmove 560 -37 1
dmove 640 -37 1
frames 1
scene
#> {"scene": "LayerSlice"}
wait 1.95
find name=fruit
#> {"nodes": []}
scene
#> {"scene": "LayerSlice"}
frames 5
scene
#> {"scene": "LayerStirColor", "stack": ["LayerStirColor"]}
