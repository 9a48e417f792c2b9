# Choosing a stick, the setting timer and the unmolding: from the moment the stick choice is on
# stage to the moment decorating is. A continuation of the demos that play up to the filled mold.
# Lines starting with #> are the answers the tests expect.

# The 37 sticks, the list at the top.
scene
#> {"scene": "LayerStick"}
frames 2
shot demo-shots/finish1-01-sticks-top.png
hold 1

# Scrolled to the end: sticks 30 to 37.
drag 320 100 320 900 30
drag 320 100 320 900 30
drag 320 100 320 900 30
drag 320 100 320 900 30
drag 320 100 320 900 30
find name=scrollLayer
#> {"nodes": [{"pos": [0, 3500]}]}
shot demo-shots/finish1-02-sticks-end.png
hold 1

# A little back up, and stick 33 chosen: it slides out of its row and Next comes in.
drag 320 500 320 380 12
dtap 320 424
frames 14
find type=Sprite,tag=33
#> {"nodes": [{"pos": [240, -2956]}]}
shot demo-shots/finish1-03-stick-chosen.png
hold 1
tapnode name=nextItem
frames 1
settings
#> {"settings": {"stick": 33}}

# The timer: the arm turns back to 0 in 8.2 seconds, the candy sets for 11.
scene
#> {"scene": "LayerTimer"}
frames 2
shot demo-shots/finish1-04-timer-start.png
wait 8.2
find name=timerArm
#> {"nodes": [{"rot": 0}]}
shot demo-shots/finish1-05-timer-end.png
wait 2.8
scene
#> {"scene": "LayerPopout"}

# The candy wobbles in its mold and jumps out with its stick.
wait 2.9
shot demo-shots/finish1-06-candy-jumping.png
hold 1
wait 1.6
scene
#> {"scene": "LayerLollipop"}
