#!/usr/bin/env bash
# The program's arguments, without a display: --help and --version answer on standard output and end with
# status 0; anything else is refused with the usage on standard error and status 2. None of them starts the
# game (which here would end with status 1, "Can't create window").
# Usage: arguments.sh GAME VERSION
set -euo pipefail
game=$(readlink -f "$1")
version=$2
run=$(mktemp -d)
logs=$(mktemp -d)
trap 'rm -rf "$run" "$logs"' EXIT
cd "$run"
usage='Usage: glimmerhold [--help | --version]'
failed=0
# Each case: the arguments (one word each, "_" for none, "''" for an empty one), the exit code, standard
# output's first line, standard error's first line ("-": empty).
while IFS='^' read -r words code first_out first_err; do
  args=()
  for w in $words; do
    case $w in
      _) ;;
      "''") args+=("") ;;
      *) args+=("$w") ;;
    esac
  done
  rc=0
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy timeout 20 "$game" "${args[@]}" >"$logs/out" 2>"$logs/err" \
    </dev/null || rc=$?
  out=$(head -n 1 "$logs/out")
  err=$(head -n 1 "$logs/err")
  [ "$first_out" != - ] || first_out=''
  [ "$first_err" != - ] || first_err=''
  if [ "$rc" != "$code" ] || [ "$out" != "$first_out" ] || [ "$err" != "$first_err" ] ||
    { [ "$code" = 2 ] && ! grep -qxF "$usage" "$logs/err"; }; then
    echo "glimmerhold $words: exit $rc, want $code; standard output:"
    cat "$logs/out"
    echo "standard error:"
    cat "$logs/err"
    failed=1
  fi
done <<CASES
--help^0^$usage^-
--version^0^glimmerhold $version^-
-h^2^-^glimmerhold: unexpected argument '-h'
--helpx^2^-^glimmerhold: unexpected argument '--helpx'
''^2^-^glimmerhold: unexpected argument ''
--help --version^2^-^glimmerhold: unexpected argument '--version'
--version extra^2^-^glimmerhold: unexpected argument 'extra'
save.dat^2^-^glimmerhold: unexpected argument 'save.dat'
CASES
[ -z "$(ls -A)" ] || { echo "the folder was written to:"; ls -A; failed=1; }
exit "$failed"
