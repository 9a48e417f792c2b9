# Continuation fragment (not played on its own): the pot fill of the from-scratch path, from the
# moment LayerFill is on stage to the filled mold handed to the stick choice.
scene
#> {"scene": "LayerFill"}
shot demo-shots/fill-01-pot-full.png
hold 1
wait 4
shot demo-shots/fill-02-filling.png
hold 1
wait 4
shot demo-shots/fill-03-almost-full.png
hold 1
wait 2.7
scene
#> {"scene": "LayerStick"}
shot demo-shots/fill-04-handed-over.png
hold 1
