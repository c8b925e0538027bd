#!/usr/bin/env bash
# check-layers.sh on tiny source trees: downward includes pass; a core including a
# window's header (by path or Qt's widget headers, at every layer up to the subsystem
# cores), a window including the program's wiring, a file in a folder without a layer and
# two folders, or two parts under src/, including each other fail and are named.
set -uo pipefail
SCRIPT=${1:?usage: test_check_layers.sh <check-layers.sh>}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# Every tree holds these headers; a case adds one file with one include line.
base_tree() {
  local src=$1
  mkdir -p "$src"/{base,shell/core,audio/codec,widgets,studio/core,studio/ui,app}
  for header in base/Result.h shell/core/SettingsDb.h audio/codec/SoundFile.h widgets/Controls.h \
                studio/core/GridModel.h studio/ui/frmMain.h app/Program.h; do
    echo '#pragma once' >"$src/$header"
  done
}

failures=0
check() { # name expected-exit file include expected-message
  local name=$1 want=$2 file=$3 include=$4 message=$5 src=$WORK/$1/src
  base_tree "$src"
  mkdir -p "$(dirname "$src/$file")"
  printf '#include %s\nint x;\n' "$include" >"$src/$file"
  bash "$SCRIPT" "$src" >"$WORK/$name.out" 2>&1
  local got=$?
  if [[ $got -ne $want ]]; then
    echo "FAIL $name: exit $got, expected $want"; cat "$WORK/$name.out"; failures=$((failures + 1)); return
  fi
  if [[ -n $message ]] && ! grep -qF "$message" "$WORK/$name.out"; then
    echo "FAIL $name: expected \"$message\" in"; cat "$WORK/$name.out"; failures=$((failures + 1)); return
  fi
  echo "ok   $name"
}

check window-includes-core        0 studio/ui/frmMainGrid.cpp '"studio/core/GridModel.h"' ''
check core-includes-lower-layers  0 studio/core/GridModel.cpp '"shell/core/SettingsDb.h"' ''
check app-includes-window         0 app/Program.cpp           '"studio/ui/frmMain.h"' ''
check core-includes-qt-core       0 studio/core/Alternates.cpp '<QString>' ''
check core-includes-window        1 studio/core/GridModel.cpp '"studio/ui/frmMain.h"' \
  'studio/core/GridModel.cpp includes studio/ui/frmMain.h from a higher layer'
check engine-includes-core        1 audio/codec/SoundFile.cpp '"studio/core/GridModel.h"' \
  'audio/codec/SoundFile.cpp includes studio/core/GridModel.h from a higher layer'
check window-includes-program     1 studio/ui/frmMain.cpp '"app/Program.h"' \
  'studio/ui/frmMain.cpp includes app/Program.h from a higher layer'
check core-includes-qt-widget     1 shell/core/ErrorLog.cpp '<QMessageBox>' \
  'shell/core/ErrorLog.cpp (a core) includes the window header <QMessageBox>'
check core-includes-qtwidgets     1 base/SafeFiles.cpp '<QtWidgets/QWidget>' ''
check folder-without-layer        1 misc/Helper.cpp '"base/Result.h"' \
  'misc/Helper.cpp: folder has no layer'
# The libraries that have a folder of their own beside a core or a window get its layer.
check setup-includes-studio-core  0 recorder/setup/SetupSave.cpp '"studio/core/GridModel.h"' ''
check documents-include-window    1 import/documents/ScriptExport.cpp '"studio/ui/frmMain.h"' \
  'import/documents/ScriptExport.cpp includes studio/ui/frmMain.h from a higher layer'
check kit-includes-window         1 widgets/Controls.h '"studio/ui/frmMain.h"' \
  'widgets/Controls.h includes studio/ui/frmMain.h from a higher layer'
check window-includes-kit         0 studio/ui/frmMain.cpp '"widgets/Controls.h"' ''
check controls-include-program    1 recorder/controls/AudioControls.cpp '"app/Program.h"' \
  'recorder/controls/AudioControls.cpp includes app/Program.h from a higher layer'
# Every core below the windows, the subsystem cores too, keeps off Qt's widget headers.
check subsystem-core-includes-widget 1 studio/core/GridView.cpp '<QWidget>' \
  'studio/core/GridView.cpp (a core) includes the window header <QWidget>'
check documents-include-qtwidgets 1 import/documents/ScriptExport.cpp '<QtWidgets/QTextEdit>' \
  'import/documents/ScriptExport.cpp (a core) includes the window header <QtWidgets/QTextEdit>'
check shell-window-includes-widget 0 shell/ui/Frame.cpp '<QMainWindow>' ''

# Two folders (or two parts under src/) that include each other fail, named with one
# include each way. Each of the two files includes the other side's header.
both_ways() { # name expected-message file include file include
  local name=$1 message=$2 src=$WORK/$1/src
  base_tree "$src"
  mkdir -p "$src/recorder/core" "$(dirname "$src/$3")" "$(dirname "$src/$5")"
  printf '#pragma once\n' >"$src/recorder/core/TakePaths.h"
  printf '#include %s\n' "$4" >"$src/$3"
  printf '#include %s\n' "$6" >"$src/$5"
  if bash "$SCRIPT" "$src" >"$WORK/$name.out" 2>&1; then
    echo "FAIL $name: passed"; failures=$((failures + 1))
  elif ! grep -qF "$message" "$WORK/$name.out"; then
    echo "FAIL $name: expected \"$message\" in"; cat "$WORK/$name.out"; failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

both_ways both-ways 'recorder/core and studio/core include each other: recorder/core/TakeSave.cpp includes studio/core/GridModel.h, studio/core/GridModel.cpp includes recorder/core/TakePaths.h' \
  recorder/core/TakeSave.cpp '"studio/core/GridModel.h"' studio/core/GridModel.cpp '"recorder/core/TakePaths.h"'
# No two of these folders include each other: recorder/ui uses studio/core, studio/ui recorder/core.
both_ways parts-both-ways 'recorder and studio include each other: recorder/ui/RecorderPage.cpp includes studio/core/GridModel.h, studio/ui/frmMainTakes.cpp includes recorder/core/TakePaths.h' \
  recorder/ui/RecorderPage.cpp '"studio/core/GridModel.h"' studio/ui/frmMainTakes.cpp '"recorder/core/TakePaths.h"'

exit $((failures > 0))
