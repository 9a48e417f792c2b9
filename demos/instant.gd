# The whole game on the instant path, from the first logo to eating and home again, with a
# screenshot of every step: the juice machine fills the mold while its button is held, and a
# flavor change in the middle of the fill leaves a band of each colour; then a stick, the timer,
# the unmolding, decorating, eating, Replay, Back to decorating and Home. The checks on the way
# cover the scenes, the settings and every sound after the fill.
#   gumdrop --headless --script demos/instant.gd     (the shots land in demo-shots/)
#   gumdrop --script demos/instant.gd                (the same in a window, with sound)
# Lines starting with #> are the answers the tests expect.

# Blank first scene while the jingle loads, then the logo splash.
frames 2
shot demo-shots/instant-01-blank-start.png
wait 2
shot demo-shots/instant-02-logo.png
hold 1

# The title screen.
wait 3.1
scene
#> {"scene": "PreMenu"}
wait 1.4
shot demo-shots/instant-03-title.png
hold 1

# Start, then the instant path.
tapnode frame=bt_start.png
frames 1
wait 1
shot demo-shots/instant-04-path-choice.png
hold 1
tapnode frame=bt_instantjuice.png
frames 2
scene
#> {"scene": "LayerShape"}
shot demo-shots/instant-05-mold-chooser.png
hold 1

# The heart mold: the juice machine, at flavor 1, over an empty mold.
dtap 475 770
frames 2
scene
#> {"scene": "LayerMachine", "stack": ["LayerMachine"]}
settings
#> {"settings": {"gameType": 1, "shape": 2, "flavor": 1}}
shot demo-shots/instant-06-machine.png
hold 1

# Holding the juice button: the stream falls and the mold fills from the bottom up.
downnode juiceButton
frames 40
shot demo-shots/instant-07-juice-pouring.png
frames 50
upnode juiceButton
frames 30
shot demo-shots/instant-08-juice-stopped.png
hold 1

# A new flavor in the middle of the fill.
tapnode flavorButton
frames 2
scene
#> {"scene": "LayerFlavorMachine", "stack": ["LayerMachine", "LayerFlavorMachine"]}
shot demo-shots/instant-09-flavor-chooser.png
hold 1
dtap 495 520
frames 2
scene
#> {"scene": "LayerMachine", "stack": ["LayerMachine"]}
settings
#> {"settings": {"flavor": 4}}
shot demo-shots/instant-10-new-flavor.png
hold 1

# Filling on in the new colour above a band of the old one, until the mold is full.
downnode juiceButton
frames 80
shot demo-shots/instant-11-second-band.png
hold 1
frames 73
scene
#> {"scene": "LayerStick"}
dup 320 706
frames 1
shot demo-shots/instant-12-handed-over.png
hold 1
rtpixel moldTexture 320 150
#> {"rgba": [133, 0, 55, 255]}
rtpixel moldTexture 320 400
#> {"rgba": [22, 126, 191, 255]}

# From the stick choice on, both paths play the same steps.
include steps/finish.gd
