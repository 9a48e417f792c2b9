# The front end, from the first logo to the mold chooser, with a screenshot of every screen.
#   gumdrop --headless --script demos/frontend.gd     (the shots land in demo-shots/)
#   gumdrop --script demos/frontend.gd                (the same in a window, with sound)
# Lines starting with #> are the answers the tests expect.

# Blank first scene while the jingle loads, then the logo splash.
frames 2
shot demo-shots/01-blank-start.png
wait 0.8
shot demo-shots/02-logo-leaping.png
hold 1
wait 1.2
shot demo-shots/03-logo-landed.png
hold 1
wait 1.85
shot demo-shots/04-logo-flash-and-notice.png
hold 1

# The title screen: logo drops in, Start rises.
wait 1.3
scene
#> {"scene": "PreMenu"}
wait 0.6
shot demo-shots/05-title-start-rising.png
wait 0.8
shot demo-shots/06-title.png
hold 1

# Music off and on again; the button grows while held.
ddown 518 160
frames 12
shot demo-shots/07-title-music-button-held.png
dup 518 160
frames 12
shot demo-shots/08-title-music-off.png
hold 1
dtap 518 160
frames 12

# Start: the path choice slides in.
tapnode frame=bt_start.png
frames 42
shot demo-shots/09-path-choice-sliding-in.png
wait 1
shot demo-shots/10-path-choice.png
hold 1

# From scratch: the mold chooser.
tapnode frame=bt_fromscratch.png
frames 2
scene
#> {"scene": "LayerShape"}
shot demo-shots/11-mold-chooser.png
hold 1
ddown 165 460
frames 10
shot demo-shots/12-mold-held.png
hold 1
dup 165 460
frames 2
settings
#> {"settings": {"gameType": 2, "shape": 3}}
log
