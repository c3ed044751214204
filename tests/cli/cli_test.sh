#!/usr/bin/env bash
# zephtal-convert from the outside: output, refusals, file errors, usage errors, atomic output.
set -u
cli=$1
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
passed=0 failed=0

check() {  # name, expected status, actual status
  if [ "$2" = "$3" ]; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $1 (status $3, expected $2)"; fi
}
check_true() {  # name, command...
  local name=$1; shift
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $name"; fi
}

printf 'T\r\nx\r\n' > "$tmp/in.txt"

"$cli" "$tmp/in.txt" > "$tmp/out.htm"; check "converts a file to standard output" 0 $?
check_true "output ends with CR LF" test "$(tail -c 2 "$tmp/out.htm" | od -An -c | tr -d ' ')" = '\r\n'
"$cli" < "$tmp/in.txt" > "$tmp/stdin.htm"; check "reads standard input" 0 $?
"$cli" - < "$tmp/in.txt" > "$tmp/dash.htm"; check "reads - as standard input" 0 $?
check_true "stdin and file give the same page" cmp -s "$tmp/out.htm" "$tmp/stdin.htm"
"$cli" -o "$tmp/page.htm" "$tmp/in.txt"; check "writes -o OUT" 0 $?
check_true "-o OUT holds the same page" cmp -s "$tmp/out.htm" "$tmp/page.htm"
"$cli" --no-line-breaks "$tmp/in.txt" > "$tmp/joined.htm"; check "--no-line-breaks runs" 0 $?

: > "$tmp/empty.txt"
"$cli" "$tmp/empty.txt" > "$tmp/o" 2> "$tmp/e"; check "empty text refused" 1 $?
check_true "empty message" grep -q 'テキストファイルが空です！' "$tmp/e"
check_true "nothing written for an empty text" test ! -s "$tmp/o"

head -c 102400 /dev/zero | tr '\0' 'a' > "$tmp/max.txt"
"$cli" "$tmp/max.txt" > /dev/null; check "102,400 bytes converted" 0 $?
head -c 102401 /dev/zero | tr '\0' 'a' > "$tmp/over.txt"
"$cli" -o "$tmp/over.htm" "$tmp/over.txt" 2> "$tmp/e"; check "102,401 bytes refused" 1 $?
check_true "limit message" grep -q 'テキストファイルが制限の100KByteを越えています！' "$tmp/e"
check_true "no output file for a refused text" test ! -e "$tmp/over.htm"

printf 'a\0b\n' > "$tmp/nul.txt"
"$cli" "$tmp/nul.txt" > /dev/null 2>&1; check "a NUL byte is refused" 1 $?

"$cli" "$tmp/missing.txt" > /dev/null 2> "$tmp/e"; check "missing input" 1 $?
check_true "missing input names the file and the reason" grep -q "missing.txt: No such file or directory" "$tmp/e"

mkdir "$tmp/ro"
echo "old page" > "$tmp/ro/page.htm"
chmod a-w "$tmp/ro"
if [ "$(id -u)" != 0 ]; then
  "$cli" -o "$tmp/ro/page.htm" "$tmp/in.txt" 2> "$tmp/e"; check "unwritable OUT" 1 $?
  check_true "old page kept" grep -q "old page" "$tmp/ro/page.htm"
fi
"$cli" -o "$tmp/nodir/page.htm" "$tmp/in.txt" 2> "$tmp/e"; check "OUT in a missing folder" 1 $?
check_true "OUT error names the file" grep -q "nodir/page.htm" "$tmp/e"
check_true "no temporary file left" test -z "$(ls "$tmp" | grep 'out.htm\.')"

"$cli" --bogus > /dev/null 2>&1; check "unknown option" 2 $?
"$cli" -o > /dev/null 2>&1; check "-o without a name" 2 $?
"$cli" a b > /dev/null 2>&1; check "two inputs" 2 $?
for bad in 0 -1 x 4x ""; do
  "$cli" --tab-width "$bad" "$tmp/in.txt" > /dev/null 2>&1; check "--tab-width '$bad'" 2 $?
done
printf 'T\r\na\tb\r\n' > "$tmp/tab.txt"
"$cli" --tab-width 20 "$tmp/tab.txt" > "$tmp/t20"; check "--tab-width 20" 0 $?
"$cli" --tab-width 16 "$tmp/tab.txt" > "$tmp/t16"; check "--tab-width 16" 0 $?
check_true "20 is lowered to 16" cmp -s "$tmp/t20" "$tmp/t16"
"$cli" --help | grep -q Usage; check "--help" 0 $?
"$cli" --version | grep -q zephtal-convert; check "--version" 0 $?

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
