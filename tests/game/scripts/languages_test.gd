# The game's language: --lang chooses it, the caption and the pictures with words follow it, and a
# code the game does not speak gives English with one log line naming it.

#! run --lang de
start LayerShape
frames 1
find type=Label
#> {"nodes": [{"text": "Such dir eine Form aus!", "pos": [320, 920], "scale": [1, 1]}]}

#! run --lang ru
start LayerShape
frames 1
find type=Label
#> {"nodes": [{"text": "Выбери формочку!", "scale": [1, 1]}]}

# The family's choice in the store holds for the next start, and --lang still comes first.
#! run
set language string it
quit
#! run
start LayerShape
frames 1
find type=Label
#> {"nodes": [{"text": "Scegli il tuo stampo!"}]}
#! run --lang pl
start LayerShape
frames 1
find type=Label
#> {"nodes": [{"text": "Wybierz foremkę!"}]}

#! run --lang xx
start LayerShape
frames 1
find type=Label
#> {"nodes": [{"text": "Choose your mold!"}]}
log
#> {"log": {"$has": ["language \"xx\" is not one the game speaks; using English"]}}

#! run --lang ru
#! allow missing file g0.png
# The longest Russian caption is scaled down to the design width like an English one (the stick
# scene started on its own has no mold picture).
start LayerStick
frames 1
find type=Label
#> {"nodes": [{"text": "Выбери палочку. Листай, там есть ещё!", "scale": [{"$approx": 0.84}, {"$approx": 0.84}]}]}
