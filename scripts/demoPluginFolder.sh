#!/usr/bin/env bash
# Makes the demo's plug-in folder afresh: links to the built module, font, images and word file
# of a build tree. The user's keyboard choice (wembo.cfg), written by the menu during an earlier
# run, is kept, so the next run starts with the keyboard the user chose.
#   bash scripts/demoPluginFolder.sh TREE RUN-FOLDER   (the plug-in folder is RUN-FOLDER/APP_wembo)
set -euo pipefail
tree=$1 runFolder=$2
plugin=$runFolder/APP_wembo
choice=""
[ ! -f "$plugin/wembo.cfg" ] || [ -L "$plugin/wembo.cfg" ] || choice=$(head -c 64 "$plugin/wembo.cfg")
rm -rf "$runFolder"
mkdir -p "$plugin"
for item in APP_wembo.so font.ttf fonts graphics icons pics words.dict ca-certificates.crt; do
  ln -s "$tree/run/APP_wembo/$item" "$plugin/$item"
done
[ -z "$choice" ] || printf '%s\n' "$choice" > "$plugin/wembo.cfg"
