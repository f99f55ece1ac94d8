# A private Wine on a private display, for 32-bit Windows programs.

WINE_PACKAGES=(wine wine32:i386 libodbc2:i386 odbc-postgresql:i386 xvfb locales fonts-wqy-microhei)

# Whether a 32-bit program runs: some kernels are built without the means.
# can_run_wine FOLDER
can_run_wine() {
  echo 'movl $1, %eax; xorl %ebx, %ebx; int $0x80' | g++ -m32 -nostdlib -static -x assembler -o "$1/exit32" - &&
    "$1/exit32"
} &>/dev/null

need_wine() {
  if command -v dpkg >/dev/null && [[ $(dpkg --print-architecture; dpkg --print-foreign-architectures) != *i386* ]]; then
    as_root dpkg --add-architecture i386
  fi
  need "${WINE_PACKAGES[@]}"
}

# Starts a Wine with code page 936 that lasts until the script ends. All that it keeps is in FOLDER.
# start_wine FOLDER
start_wine() {
  local folder=$PWD/$1 display
  mkdir -p "$folder"/{locale,prefix}
  exec {display}< <(exec Xvfb -displayfd 1 -nolisten tcp -screen 0 1024x768x24 2>"$folder/display.log" </dev/null)
  at_exit "kill $!"
  read -r -u "$display" display || fail "the display did not start; see $1/display.log"

  # Wine takes its code page from the locale.
  [[ -d $folder/locale/zh_CN.UTF-8 ]] || localedef -i zh_CN -f UTF-8 "$folder/locale/zh_CN.UTF-8"
  # The overrides keep it from offering downloads, from writing menus, and from opening a dialog after a crash.
  wine_environment=(DISPLAY=":$display" LOCPATH="$folder/locale" LC_ALL=zh_CN.UTF-8 WINEPREFIX="$folder/prefix"
    WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml,winemenubuilder.exe,winedbg.exe=')

  with_wine wineserver -p
  at_exit 'with_wine wineserver -k; with_wine wineserver -w'
  # Wine's own processes start here, so that they hold no test's output open. Its desktop would end while no program
  # runs, and start again from a test: an idle Notepad keeps it.
  { with_wine wine wineboot && with_wine wine start /min notepad; } &>"$folder/boot.log" </dev/null ||
    fail "Wine did not start; see $1/boot.log"
}

# with_wine [NAME=VALUE...] COMMAND...
with_wine() {
  env "${wine_environment[@]}" "$@"
}
