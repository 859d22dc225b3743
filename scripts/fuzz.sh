#!/usr/bin/env bash
# Runs the libFuzzer targets of the checking tree build/sanitize (clang,
# AddressSanitizer and UndefinedBehaviorSanitizer; built by
# scripts/sanitize-build.sh when they are missing or out of date) on a small
# seed corpus kept under that tree, as many at once as there are cores. They
# share a fixed total of TOVU_FUZZ_SECONDS core-seconds (default 360), each
# target an equal part. Exits non-zero when a build fails or a target finds a
# crash, a leak or undefined behaviour; the reproducer is left in
# build/sanitize/crashes/<target>/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/sanitize"
total_seconds="${TOVU_FUZZ_SECONDS:-360}"
jobs="$(nproc)"
targets=(glue_directory_fuzz data_file_fuzz http_reply_fuzz leaf_fuzz composite_fuzz lighting_fuzz attrib_fuzz
    level_factory_fuzz room_fuzz md2_fuzz charlist_fuzz move_fuzz effect_fuzz gui_file_fuzz
    player_progress_fuzz zoo_record_fuzz task_file_fuzz controls_fuzz guage_fuzz online_reply_fuzz
    text_entry_fuzz options_menu_fuzz pet_menus_fuzz zoo_list_fuzz player_name_screens_fuzz shop_items_fuzz
    zoo_request_fuzz)
seconds=$((total_seconds / ${#targets[@]}))
if [ "$seconds" -lt 1 ]; then
    seconds=1
fi

bash "$root/scripts/sanitize-build.sh" "${targets[@]}"

# Seeds: an empty archive, an archive of two members and a few data lines.
u32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $((($1 >> 16) & 255)))\\x$(printf %02x $((($1 >> 24) & 255)))"; }
seed_glue="$build/corpus/glue_directory_fuzz"
mkdir -p "$seed_glue"
{ u32 0; u32 8; } > "$seed_glue/empty.glue"
{ u32 2; u32 17; printf 'one\n12\ntwo'; u32 5; printf 'a.txt'; u32 7; u32 5; printf 'B.TXT'; u32 2; } > "$seed_glue/two.glue"

seed_data="$build/corpus/data_file_fuzz"
mkdir -p "$seed_data"
printf '\x02\x00// File version\n11\n\n// Rooms\n3\nrock.comp 1.5 -2\n\t5\nend: $$$12 x\r\n' > "$seed_data/text.txt"
{ printf '\x03\x04'; u32 11; u32 7; printf 'ab\0cd\0'; } > "$seed_data/binary.bin"

# Seeds: a whole XML reply, one cut short and one with a text body.
seed_http="$build/corpus/http_reply_fuzz"
mkdir -p "$seed_http"
printf 'HTTP/1.0 200 OK\r\nContent-Length: 105\r\n\r\n<?xml version="1.0"?>\n<status><code>0</code></status><result><zoos><zoo><id>17</id></zoo></zoos></result>' > "$seed_http/list.txt"
printf 'HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 400\r\n\r\n<?xml version="1.0"?><r><data><![CDATA[// File version\n11\n]]></data' > "$seed_http/short.txt"
printf 'HTTP/1.0 500 Internal Server Error\nServer: x\n\tfolded\n\nfailed &amp; <b>gone</b>' > "$seed_http/error.txt"

# Leaves: a text leaf of each texture method, a binary leaf (the first byte
# chooses the form); composites: children that exist, one that does not and
# one that names itself.
f32_one='\x00\x00\x80\x3f'
seed_leaf="$build/corpus/leaf_fuzz"
mkdir -p "$seed_leaf"
printf '\x00// File version\n12\n\n1\nt.bmp\n1\nt_a.bmp\n1\n1\n0\n0\n0\n0\n0\n0\n0\n1\n0\n1\n1\n0\n0\n1\n0\n1\n1\n' > "$seed_leaf/regular.txt"
printf '\x00// File version\n11\n2\nt.bmp\n0\n1\n0\n0\n0\n0\n1\n0\n0\n2\n1\n3\n0\n0\n0\n0\n0\n1\n1\n0\n0\n2\n1\n' > "$seed_leaf/auto-v11.txt"
printf '\x00// File version\n12\n3\nt.bmp\n0\n2\n0\n1\n0\n' > "$seed_leaf/env-empty.txt"
{ printf '\x01'; u32 12; u32 4; u32 2; u32 1; u32 0; u32 0; u32 0; u32 0; u32 0; printf "$f32_one"; printf "$f32_one"; u32 0; u32 0; u32 1; u32 1; } > "$seed_leaf/null.bin"
seed_comp="$build/corpus/composite_fuzz"
mkdir -p "$seed_comp"
printf '// File version\n11\n\n3\nt.leaf\n0\n0\n0\n0\n0\n0\nc.comp\n1\n2\n3\n10\n20\n30\nt.leaf\n-1\n0\n0\n0\n0\n0\n' > "$seed_comp/children.txt"
printf '// File version\n11\n\n2\nself.comp\n0\n0\n0\n0\n0\n0\nnone.leaf\n0\n0\n0\n0\n0\n0\n' > "$seed_comp/broken.txt"
# Fan-out: in-memory children ("==name" starts a file) that name each other
# more than once, through a decorator and a moving solid.
printf '11\n2\na.comp\n0\n0\n0\n0\n0\n0\na.comp\n1\n0\n0\n0\n0\n0\n==a.comp\n11\n2\nb.attr\n0\n0\n0\n0\n0\n0\nb.attr\n0\n1\n0\n0\n0\n0\n==b.attr\n11\ncolour\n1\n0\n0\n1\nc.move\n==c.move\n11\nd.comp\n0\n0\n0\n0\n0\n0\nrotate\n0\n90\n0\n==d.comp\n11\n2\nc.comp\n0\n0\n0\n0\n0\n0\nc.comp\n0\n0\n1\n0\n0\n0\n' > "$seed_comp/fanout.txt"

seed_lighting="$build/corpus/lighting_fuzz"
mkdir -p "$seed_lighting"
printf '// File version\n11\n\n0.9\n0.6\n0.6\n1\n// Position\n1\n1\n1\n0\n0\n0\n1\n1\n1\n1\n1\n1\n1\n1\n1\n' \
    > "$seed_lighting/normal.lite"
printf '11\n0.2\n0.2\n' > "$seed_lighting/cut.lite"

# The first byte picks the reader: 2 colour parameters, 9 a whole file.
seed_attrib="$build/corpus/attrib_fuzz"
mkdir -p "$seed_attrib"
printf '\x02// File version\n11\n\n1\n0.5\n0\n1\n' > "$seed_attrib/colour.attr"
printf '\x09// File version\n11\n\ncolour-interp\n0\n0\n0\n1\n1\n1\n1\n1\n2\nc.comp\n' > "$seed_attrib/pulse.attr"
printf '\x09// File version\n11\n\ntexmethod\n1\nt.bmp\n0\nt.leaf\n' > "$seed_attrib/method.attr"

# Moving solids: a turning composite, a blocker, a path of four points and
# one cut short in its function.
seed_move="$build/corpus/move_fuzz"
mkdir -p "$seed_move"
printf '// File version\n11\n\nc.comp\n0\n0\n0\n0\n0\n0\nrotate\n0\n90\n0\n' > "$seed_move/turn.move"
printf '11\nt.leaf\n0\n0\n0\n0\n0\n0\nblocker\n0\n0\n0\n0\n0\n0\n1\n0\n0\n0\n90\n0\n1\n' > "$seed_move/door.move"
printf '11\nc.comp\n0\n0\n0\n0\n0\n0\npoints\n4\n0\n0\n0\n0\n0\n0\n0\n1\n1\n0\n0\n0\n0\n0\n2\n2\n0\n0\n0\n0\n0\n3\n3\n0\n0\n0\n0\n0\n' \
    > "$seed_move/path.move"
printf '11\nc.comp\n0\n0\n0\n0\n0\n0\nshm_move\n2\n0\n' > "$seed_move/cut.move"

# Level factories (the first byte chooses the form): rooms and objects, no
# workers, a missing "end", a name with a folder and a binary factory; rooms:
# indoors over a composite, outdoors over a leaf, and one cut short.
seed_level="$build/corpus/level_factory_fuzz"
mkdir -p "$seed_level"
printf '\x00// File version\n11\n\n3\nadd_room\n1\nr.room\ngame_objects\n7\ntest-plain\n0\nend\nadd_room\n0\n' \
    > "$seed_level/rooms.txt"
printf '\x00// File version\n11\n\n0\n' > "$seed_level/empty.txt"
# Two rooms with a portal and its destination.
printf '\x00// File version\n11\n\n3\nadd_room\n2\nr.room\nempty.room\ngame_objects\n101\nportal\n0\n// Portal b. sphere\n// Sphere x, y, z, r\n16.5\n1\n5\n1.2\n// Portal destination ID\n104\nend\ngame_objects\n104\nportaldest\n1\n// Translation x, y, z\n-12\n1\n5\n// Rotation x, y, z\n0\n90\n0\nend\n' > "$seed_level/portal.txt"
printf '\x00// File version\n11\n\n1\ngame_objects\n7\ntest-plain\n0\nfin\n' > "$seed_level/no-end.txt"
printf '\x00// File version\n11\n\n1\nadd_room\n1\n../r.room\n' > "$seed_level/folder.txt"
# The zoo's workers: a house storey over the room's scenery, a keeper whose
# character is missing, and a task; and a task read from its file alone.
printf '\x00// File version\n11\n\n4\nadd_room\n1\nr.room\npet-house\n0\n1\n0\n2\n0\n90\n0\n30\n-1\nc.comp\n1\nc.comp\nadd-pet-player\n1\nkeeper\nadd-task\n0\n8000\nt.txt\n45\n-1\n' > "$seed_level/zoo.txt"
printf '\x00// File version\n11\n\n2\nadd_room\n1\nr.room\nadd-task\n0\n8000\nt.txt\n45\n-1\n' > "$seed_level/task.txt"
{ printf '\x01'; u32 11; u32 2; printf 'add_room\0'; u32 1; printf 'r.room\0'; printf 'game_objects\0'; u32 5;
  printf 'test-plain\0'; u32 0; printf 'end\0'; } > "$seed_level/binary.bin"
seed_room="$build/corpus/room_fuzz"
mkdir -p "$seed_room"
printf '// File version\n11\n\nl.lite\nc.comp\n0\n0.25\n' > "$seed_room/indoors.room"
printf '// File version\n11\n\n// Lighting\nl.lite\nt.leaf\n1\n0\n' > "$seed_room/outdoors.room"
printf '// File version\n11\n\nl.lite\nself.comp\n' > "$seed_room/cut.room"

# MD2 models: one frame of three vertices, one triangle and a strip over
# them (68 header bytes, 12 of triangle, 52 of frame, 44 of commands), and
# the same cut inside its frame.
f32_half='\x00\x00\x00\x3f'
seed_md2="$build/corpus/md2_fuzz"
mkdir -p "$seed_md2"
md2_tri() {
    printf 'IDP2'; u32 8; u32 64; u32 64; u32 52; u32 0; u32 3; u32 0; u32 1; u32 11; u32 1
    u32 68; u32 68; u32 68; u32 80; u32 132; u32 176
    printf '\x00\x00\x01\x00\x02\x00\x00\x00\x01\x00\x02\x00'
    printf "$f32_one$f32_one$f32_one"; u32 0; u32 0; u32 0; printf 'stand01\0\0\0\0\0\0\0\0\0'
    printf '\x00\x00\x00\x00\xff\x00\x00\x05\x00\xff\x00\xa1'
    u32 3; u32 0; u32 0; u32 0; printf "$f32_one"; u32 0; u32 1; u32 0; printf "$f32_half"; u32 2; u32 0
}
md2_tri > "$seed_md2/triangle.md2"
head -c 100 "$seed_md2/triangle.md2" > "$seed_md2/cut.md2"
# Character lists: a mesh with its repeat and freeze names and characters of
# both types over "t.bmp"; a mesh that is missing; an id given twice.
seed_char="$build/corpus/charlist_fuzz"
mkdir -p "$seed_char"
printf '// File version\n11\n\n// Meshes\n1\nm.md2\n1\n1\nwalk\n2\nrun\nnone\n2\npet\nmd2\nm.md2\n1\nt.bmp\n0\nhen\nmd2blinkeyes\nm.md2\n2\nt.bmp\n1\nt_a.bmp\nt.bmp\n0\n' \
    > "$seed_char/list.txt"
printf '// File version\n11\n\n2\nm.md2\n0\nmissing.md2\n0\n0\n' > "$seed_char/missing.txt"
printf '// File version\n11\n\n1\nm.md2\n2\n2\na\nmd2\nm.md2\n0\na\nmd2\nm.md2\n0\n' > "$seed_char/twice.txt"

# Effect files (no version line): a leaf burst, a composite burst, a count
# of none.
seed_effect="$build/corpus/effect_fuzz"
mkdir -p "$seed_effect"
printf '// Solid\nt.leaf\n// Particles\n10\n// Max velocity\n2\n// Max time\n6\n' > "$seed_effect/leaf.txt"
printf 'c.comp\n3\n0.5\n1\n' > "$seed_effect/comp.txt"
printf 't.leaf\n0\n1\n1\n' > "$seed_effect/none.txt"

# GUI files (the first byte chooses the reader, '0' to '7'): a composite of a
# text and a text button, a layout with a repeated name, a menu of three
# plain and one of two flying buttons, a button, a text button, a text cut
# short, and a text made from its type-name line.
seed_gui="$build/corpus/gui_file_fuzz"
mkdir -p "$seed_gui"
printf '0// File version\n11\n\n2\ngui-text\nHi\ncheri-1.0\n1\n12\n3\ngui-text-button\n1\nt.bmp\n0\n7\n1.5\n5\n10\nGo\ncheri-1.0\n1\n' \
    > "$seed_gui/composite.txt"
printf '1// File version\n11\n\n2\ngui-text\nok\nHi\ncheri-1.0\n1\n12\n3\ngui-text\nok\nHo\ncheri-1.0\n1\n12\n4\n' \
    > "$seed_gui/layout.txt"
printf '2// File version\n11\n\n3\nStart\nOptions\n$$$5\n' > "$seed_gui/menu.txt"
printf '3// File version\n11\n\n2\nPick up\nDrop\n' > "$seed_gui/tiles.txt"
printf '4// File version\n11\n\n2\nt.bmp\n1\nt.bmp\nt.bmp\n0\n7.75\n2\n8.25\n12.25\n' > "$seed_gui/button.txt"
printf '5// File version\n11\n\n0\n7\n1.5\n5\n10\nGo\ncheri-1.0\n0.75\n' > "$seed_gui/text-button.txt"
printf '6// File version\n11\n\nHello\ncheri-1.0\n' > "$seed_gui/text-cut.txt"
printf '7// File version\n11\n\ngui-text\nHello\ncheri-1.0\n2\n12\n8\n' > "$seed_gui/factory.txt"

# Seeds: the shipped options menu, one item short, one with a fifth item.
seed_options="$build/corpus/options_menu_fuzz"
mkdir -p "$seed_options"
printf '\n4\nSound effects\nMusic\nFull screen\nBack\n' > "$seed_options/shipped.txt"
printf '3\nSound\nMusic\n$$$5\n' > "$seed_options/short.txt"
printf '5\nSound\nMusic\nFull screen\nBack\nMore\n' > "$seed_options/five.txt"
# Seeds: the shipped main menu and pause menu (the first byte chooses: even
# the main menu, odd the pause menu), one item short, one with a sixth item.
seed_menus="$build/corpus/pet_menus_fuzz"
mkdir -p "$seed_menus"
printf '0\n5\nPlay\nPlayers\nOptions\nQuit\nVisit a zoo\n' > "$seed_menus/main.txt"
printf '1\n5\nResume\nOptions\nSave and leave\nAchievements\nPut zoo online\n' > "$seed_menus/pause.txt"
printf '03\nPlay\nPlayers\n$$$5\n' > "$seed_menus/short.txt"
printf '16\nResume\nOptions\nSave and leave\nAchievements\nUpload\nMore\n' > "$seed_menus/six.txt"
# The player files (the first byte chooses the reader): a roster with a bad
# name and a count past its end; a progress record whole, one cut inside its
# pictures, and one without its version line.
seed_player="$build/corpus/player_progress_fuzz"
mkdir -p "$seed_player"
printf '\x00// File version\n11\n\n4\nann\n../x\nBob 2\nbob\n7\n-1\n3\n' > "$seed_player/roster.cfg"
printf '\x00// File version\n11\n\n2147483647\nann\n' > "$seed_player/huge.cfg"
progress_record() {
    printf '0\n1\n0\n250\n3600.500000\n42\n2\n1200000000\n17\n1200000100\n-1\n2\npet\npet-food\n'
    for i in $(seq 100); do printf '%d\n' $((i % 3 == 0)); done
    printf '// Pic info\n3\n2\n/saves/ann-img-0.png\n/saves/ann-img-1.png\n'
    for i in $(seq 100); do printf '%d\n' "$i"; done
}
{ printf '\x03// File version\n1\n\n'; progress_record; } > "$seed_player/progress.txt"
head -c 320 "$seed_player/progress.txt" > "$seed_player/cut.txt"
{ printf '\x01'; progress_record; } > "$seed_player/no-version.txt"

# Zoo records (the first byte: bit 0 binary, bit 1 statistics and progress
# records): a pet and a solid takeable in a room, a pet cut short in its
# orientation, a binary pet, statistics with entries followed by activated
# types, and statistics cut short.
seed_zoo="$build/corpus/zoo_record_fuzz"
mkdir -p "$seed_zoo"
printf '\x00// File version\n11\n\n3\nadd_room\n1\nr.room\ngame_objects\n5000\npet\n0\n1\n0\n2\n0\n90\n0\nend\ngame_objects\n7\nfuzz-takeable\n0\n0\n1\n0\n0\n0\n0\nt.leaf\nend\n' \
    > "$seed_zoo/pet-and-takeable.txt"
printf '\x00// File version\n11\n\n1\ngame_objects\n5000\npet\n0\n1\n2\nend\n' > "$seed_zoo/cut-pet.txt"
{ printf '\x01'; u32 11; u32 1; printf 'game_objects\0'; u32 5000; printf 'pet\0'; u32 0;
  u32 0; u32 0; u32 0; u32 0; u32 0; u32 0; printf 'end\0'; } > "$seed_zoo/binary-pet.bin"
printf '\x02// Pet stats\n1\n2\n3\n4\n1\npet food\n0.5\n1\n5001\n10\n2\npet\ngrave\n' > "$seed_zoo/stats.txt"
# Blocks, a fence, a rock, a ramp, a locked gate, a grave, a doorway and the
# pencil; a gate whose solid has no door, one cut short after its lock.
printf '\x00// File version\n11\n\n9\nadd_room\n1\nr.room\ngame_objects\n7001\npet-block\n0\n1\n0\n2\n0\n90\n0\nt.leaf\nend\ngame_objects\n7002\npet-fence\n0\n2\n0\n2\n0\n0\n0\nt.leaf\nend\ngame_objects\n7003\npet-rock\n0\n3\n0\n2\n0\n180\n0\nt.leaf\nend\ngame_objects\n7004\nramp\n0\n4\n0\n2\n0\n270\n0\nt.leaf\nend\ngame_objects\n7005\npet-gate\n0\n5\n0\n2\n0\n0\n0\ng.comp\nc.comp\n1\nend\ngame_objects\n8000\ngrave\n0\n6\n0\n2\n0\n0\n0\nc.comp\nRIP rabbit\nend\ngame_objects\n300\npet-doorway\n0\nc.comp\n0\n0\n0\n0\n0\n0\nend\ngame_objects\n7006\npencil\n0\n1\n2\n3\n0\n0\n0\nend\n' \
    > "$seed_zoo/blocks.txt"
printf '\x00// File version\n11\n\n3\nadd_room\n1\nr.room\ngame_objects\n7005\npet-gate\n0\n5\n0\n2\n0\n0\n0\nt.leaf\nc.comp\n0\nend\ngame_objects\n7007\npet-gate\n0\n5\n0\n2\n0\n0\n0\ng.comp\nc.comp\n' \
    > "$seed_zoo/gates.txt"
printf '\x02// Pet stats\n1\n2\n' > "$seed_zoo/cut-stats.txt"
# The level-factory target reads the same furniture as a downloaded zoo.
cp "$seed_zoo/blocks.txt" "$seed_zoo/gates.txt" "$seed_level/"
# The pet, food and tree records: a rabbit and a dinosaur from their level
# worker, a fruit lying in the zoo and a tree that grows two.
pet_or='1\n// Translation x, y, z\n1\n0\n2\n// Rotation x, y, z\n0\n90\n0\n'
pet_end='// Pet stats\n1\n2\n3\n9\n1\npet\n0.75\n1\n5001\n-2\n0\n-1\n'"$pet_or"'1\nBun\n1\npet-task-pet2.txt\n0\n0\n'
printf '\x00// File version\n11\n\n5\nadd_room\n1\nr.room\nadd-pet\n0\n2\n1\nkn-egg2\n6\nrabbit-arms-1\nrabbit-body-2\nrabbit-ears-3\nrabbit-head-4\nrabbit-legs-5\nrabbit-tail-1\n1\n0\n0.6\n'"$pet_end"'add-pet\n0\n2\n1\nkn-egg3\n1\ndinosaur\n0\n1\n1\n'"$pet_end"'pet-food\n0\nfruit2.comp\n3\n0\n-1\n0\n45\n0\ngame_objects\n21000\npet-tree\n0\n-4\n0\n3\n0\n0\n0\n2\nend\n' \
    > "$seed_zoo/pets-food-tree.txt"

# Task files (the first byte: odd for a task a pet set): the core loop of a
# hungry pet's bubble, hearts and award; every other trigger with a text, a
# bubble finding a pet and no message; an objective with level-worker,
# message and activation awards; a file cut inside its awards.
seed_task="$build/corpus/task_file_fuzz"
mkdir -p "$seed_task"
printf '\x01// File version\n11\n\n0\n0\n0\n100\nhungry\n1\nb.bill\n1\n1\nc.comp\n2\neats\n// num awards\n1\n// award \nhearts\n5\n' \
    > "$seed_task/core-loop.txt"
printf '\x00// File version\n11\n\n0\n0\n0\n100\ntime\n-1\n-1\n12\n-1\n24\n-1\n-1\n0\n0\nHello $$$14\n3\nplayer-moved\n0\n' \
    > "$seed_task/time-text.txt"
printf '\x01// File version\n11\n\n1\n2\n3\n4\nplayer-pickup\n1\n1\nb.bill\n2\n1\nrabbit\n1\nb.bill\n0\n1\n6000\npickup-type\npet-food\n2\nhearts\n-3\nhearts\n2147483647\n' \
    > "$seed_task/pickup-bubbles.txt"
printf '\x01// File version\n11\n\n0\n0\n0\n100\nobjective\nand\n2\n-1\n0\n1\n0\n2\n3\nalways\n3\naward-lw\ngame_objects\n77\npet\n0\n0\n0\n0\n0\n0\n0\nend\nmessage\nopen\n0.5\n5000\n49\naward-set-activated\npet-fence\n' \
    > "$seed_task/objective-awards.txt"
printf '\x00// File version\n11\n\n0\n0\n0\n100\nhearts\n10\n3\n4\nalways\n2\naward-lw\nadd_room\n' > "$seed_task/cut.txt"

# Controls (the first byte: even a demo script, odd a key file): a script of
# two key frames, one cut inside its position, one of a count past its end;
# a key file binding letters, a code and the space character, and one with
# values out of range.
seed_controls="$build/corpus/controls_fuzz"
mkdir -p "$seed_controls"
printf '\x00// File version\n11\n\n2\n// Keyframe time\n1.0\n// Rel pos\n3\n0\n-1.5\n// Button\n-1\n// Keyframe time\n0.5\n// Rel pos\n3\n0\n-1.5\n// Button\n1\n' > "$seed_controls/script.txt"
printf '\x00// File version\n11\n\n3\n1.0\n2\n0\n' > "$seed_controls/cut.txt"
printf '\x00// File version\n11\n\n2147483647\n0\n0\n0\n0\n7\n' > "$seed_controls/count.txt"
printf '\x01// File version\n11\n\n0 w\n1 S\n4\n5 98\n6 007\n11 x\n' > "$seed_controls/keys.cfg"
printf '\x01// File version\n11\n\n5 256\n6 -3\n8 q\n7:z\n' > "$seed_controls/odd.cfg"

# Gauge records: a whole power gauge over the fuzzing folder's picture, one
# with alpha pictures and a bar wider than its background, and one cut in its
# bar position.
seed_guage="$build/corpus/guage_fuzz"
mkdir -p "$seed_guage"
printf '\x28// File version\n11\n\n// Background\nt.bmp\n0\nt.bmp\n0\n11.5\n5\n12.5\n19\n11.7\n5.2\n12.3\n18.8\n' > "$seed_guage/power.txt"
printf '\x00// File version\n11\n\nt.bmp\n1\nt.bmp\nt.bmp\n1\nt.bmp\n0\n0\n2\n24\n-1\n30\n3\n-6\n' > "$seed_guage/alpha-wide.txt"
printf '\xf6// File version\n11\n\nt.bmp\n0\nt.bmp\n0\n1\n1\n3\n23\n2\n2\n' > "$seed_guage/cut.txt"

# Replies of the zoo server (the first byte chooses the handler: 0 the zoo
# list, 1 the player id, 2 a download): a list of two zoos, an id, one
# without its answer element, a 500 with a good body, and a downloaded zoo
# of one room with a task.
seed_online="$build/corpus/online_reply_fuzz"
mkdir -p "$seed_online"
http_reply() { printf 'HTTP/1.0 %s X\r\nContent-Type: text/xml\r\nContent-Length: %d\r\n\r\n%s' "$1" "${#2}" "$2"; }
{ printf '\x00'; http_reply 200 '<?xml version="1.0"?>
<head/><r><ok/><zoos><zoo><id>17</id><name>kiwi</name></zoo><zoo><id>18</id><name>a &amp; b</name></zoo></zoos></r>'; } \
    > "$seed_online/list.txt"
{ printf '\x01'; http_reply 200 '<?xml version="1.0"?><r><ok/><id>17</id></r>'; } > "$seed_online/id.txt"
{ printf '\x01'; http_reply 200 '<?xml version="1.0"?><r><id>17</id></r>'; } > "$seed_online/no-id.txt"
{ printf '\x01'; http_reply 500 '<?xml version="1.0"?><r><ok/><id>17</id></r>'; } > "$seed_online/status-500.txt"
{ printf '\x02'; http_reply 200 '<?xml version="1.0"?><r><ok/><data>// File version
11

3
add_room
1
r.room
add-task
0
8000
t.txt
45
-1
game_objects
7006
pencil
0
1
2
3
0
0
0
end
</data></r>'; } > "$seed_online/download.txt"

# The zoo list's replies (the first byte chooses: even a whole reply, odd
# its XML alone; the second byte's bits are the page presses, 1 the next
# page): five zoos turned to the second page and back, nine with an id that
# is no number, and a reply without its "zoos" element.
seed_zoos="$build/corpus/zoo_list_fuzz"
mkdir -p "$seed_zoos"
zoo_entries() { local i; for i in $(seq "$1" "$2"); do printf '<zoo><id>%d</id><name>keeper %d</name></zoo>' "$i" "$i"; done; }
{ printf '\x00\x05'; http_reply 200 "<?xml version=\"1.0\"?><head/><r><ok/><zoos>$(zoo_entries 1 5)</zoos></r>"; } \
    > "$seed_zoos/five.txt"
printf '\x01\xff<?xml version="1.0"?><h/><r><ok/><zoos>%s<zoo><id>x</id><name>no</name></zoo></zoos></r>' \
    "$(zoo_entries 10 18)" > "$seed_zoos/nine.txt"
printf '\x01\x01<?xml version="1.0"?><r><ok/><zoos/></r>' > "$seed_zoos/no-zoos.txt"

# Text entry: a maximum of 8, a name typed with punctuation and arrows, and
# pastes of a path with a line end and of bytes above 127.
seed_entry="$build/corpus/text_entry_fuzz"
mkdir -p "$seed_entry"
printf '\x08Bo/b.\xf1\x08\xf2 9\r' > "$seed_entry/typed.bin"
printf '\x08ab\xf0\x0a../etc\nbob\xf1\xf0\x04\xc3\xa9zz\xf3x\x7f' > "$seed_entry/pasted.bin"

# Player-name screens: a planted roster of two names (one that leaves the
# folder), a name typed and taken, a paste with a path and a line end into
# the editor, a deletion and a two-player choice.
seed_names="$build/corpus/player_name_screens_fuzz"
mkdir -p "$seed_names"
{ printf '\x15'; printf '3\nann\n../x\nbob\n3\n5\n7\n'; printf 'Zed\r\xf5\x01\x08\x08\x08\xf0\x08../a/b\ncd\xf3'; } > "$seed_names/edit.bin"
{ printf '\x08'; printf '1\nann\n3\n'; printf '\xf6\x01  \r\xfa\x00\xfa\x01Bo b\xf7x\xf3\xf9\x00\xf8\x80\xe0'; } > "$seed_names/choose.bin"

# The shop's item file: a rock bought as a game object, a fruit, an egg of
# the pet worker with its stages, an item cut inside its worker's record,
# and a count past the items.
seed_shop="$build/corpus/shop_items_fuzz"
mkdir -p "$seed_shop"
printf '// File version\n11\n\n3\nRock\nA rock\nc.comp\n5\n1\n1\ngame_objects\n-1\npet-rock\n0\n1\n0\n2\n0\n0\n0\nt.leaf\nend\n1\nrock.comp\nApple\nRed\nt.leaf\n30\n1\n1\npet-food\n0\nc.comp\n-4.5\n0.5\n3.5\n0\n0\n0\n0\nEgg\nA $$$3 egg\nc.comp\n220\n0\n1\nadd-pet\n0\n2\n1\nkn-egg1\n6\nrabbit-arms-1\nrabbit-body-1\nrabbit-ears-1\nrabbit-head-1\nrabbit-legs-1\nrabbit-tail-1\n0\n0\n1.0\n0\n0\n0\n0\n0\n0\n0\n-1\n1\n-5.5\n0\n3\n0\n0\n0\n0\n0\n0\n0\n1\npet\n' > "$seed_shop/three.txt"
printf '// File version\n11\n\n2\nGate\nA gate\nc.comp\n25\n1\n1\ngame_objects\n-1\npet-gate\n0\n0\n0\n0\n0\n0\n0\nc.comp\nc.comp\n' > "$seed_shop/cut.txt"
printf '// File version\n11\n\n2147483647\nNone\n\nt.leaf\n-3\n0\n0\nno-such-worker\n' > "$seed_shop/count.txt"

# The zoo server's requests: each task with sound parameters, an upload by
# GET, statistics with a repeated key, a name with markup, ids out of range.
seed_request="$build/corpus/zoo_request_fuzz"
mkdir -p "$seed_request"
printf '\x00task=1' > "$seed_request/list.txt"
printf '\x00task=2&playername=kiwi <&> "co"' > "$seed_request/id.txt"
printf '\x01task=3&playerid=2&level=// File version\n11\n\n0\n' > "$seed_request/upload.txt"
printf '\x01task=4&playerid=3&image=\x89PNG\r\n\x1a\nIHDR' > "$seed_request/picture.txt"
printf '\x00task=3&playerid=2&level=x' > "$seed_request/upload-get.txt"
printf '\x00task=6&playerid=2' > "$seed_request/copy.txt"
printf '\x00task=5&id=4' > "$seed_request/download.txt"
printf '\x00task=10&playerid=1&stats=3:5,100:0,101:0,102:0,103:0,200:120' > "$seed_request/stats.txt"
printf '\x00task=10&playerid=1&stats=3:5,3:6' > "$seed_request/stats-twice.txt"
printf '\x00task=7&playerid=-2147483649' > "$seed_request/id-range.txt"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export build seconds
# fuzz_one TARGET: one target's run; its log is build/sanitize/TARGET.log.
fuzz_one() {
    local target="$1"
    local corpus="$build/corpus/$target"
    local crashes="$build/crashes/$target"
    mkdir -p "$corpus" "$crashes"
    # stdout is closed: the readers report every broken input there.
    if "$build/fuzz/$target" -max_total_time="$seconds" -close_fd_mask=1 -max_len=4096 \
            -artifact_prefix="$crashes/" "$corpus" > "$build/$target.log" 2>&1; then
        echo "fuzz: $target for ${seconds}s: $(tail -1 "$build/$target.log")"
    else
        tail -40 "$build/$target.log"
        echo "fuzz: $target failed"
        return 1
    fi
}
export -f fuzz_one
status=0
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I '{}' bash -c 'fuzz_one "$1"' _ '{}' || status=1
exit "$status"
