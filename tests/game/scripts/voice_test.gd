# The spoken captions: off unless the store says so; on, a caption is said when it comes on
# stage and again when it is tapped, with the music lowered while it speaks and brought back.

#! run --lang de
# Off (the headless shell never turns it on): the mold chooser's caption says nothing.
wait 5.1
tapnode frame=bt_start.png
frames 1
wait 0.7
tapnode frame=bt_fromscratch.png
frames 2
scene
#> {"scene": "LayerShape"}
sounds
#> {"sounds": {"$lacks": {"op": "voice"}}, "music": {"volume": 1}}

#! run --lang de
set speak_captions bool true
wait 5.1
tapnode frame=bt_start.png
frames 1
wait 0.7
sounds
#> {"sounds": {"$lacks": {"op": "voice"}}}
tapnode frame=bt_fromscratch.png
frames 2
sounds
#> {"sounds": {"$has": [{"op": "voice", "file": "say-choose-your-mold.mp3", "lang": "de"}, {"op": "volume", "value": 0.35}]}, "music": {"playing": true, "volume": 0.35}}
find name=voice
#> {"nodes": [{"type": "Node", "class": "CaptionVoice"}]}
# The clip is well under three seconds; then the music is back where it was.
wait 3
sounds
#> {"sounds": [{"op": "volume", "value": 1}], "music": {"volume": 1}}
# A tap on the caption says it again; a tap beside it does not.
dtap 320 600
frames 1
sounds
#> {"sounds": {"$lacks": {"op": "voice"}}}
dtap 320 920
frames 1
sounds
#> {"sounds": [{"op": "voice", "file": "say-choose-your-mold.mp3", "lang": "de"}, {"op": "volume", "value": 0.35}]}
