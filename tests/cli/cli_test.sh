#!/usr/bin/env bash
# zephtal-convert from the outside: output, line ends, refusals, file errors, usage errors, and how
# -o treats what stands at its name.
set -u
cli=$(realpath "$1")  # the test changes folder once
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
"$cli" "$tmp/max.txt" > /dev/null 2>&1; check "102,400 bytes converted" 0 $?
head -c 102401 /dev/zero | tr '\0' 'a' > "$tmp/over.txt"
"$cli" -o "$tmp/over.htm" "$tmp/over.txt" 2> "$tmp/e"; check "102,401 bytes refused" 1 $?
check_true "limit message" grep -q 'テキストファイルが制限の100KByteを越えています！' "$tmp/e"
check_true "no output file for a refused text" test ! -e "$tmp/over.htm"

printf 'a\r\nb\0c\r\n' > "$tmp/nul.txt"
"$cli" "$tmp/nul.txt" > /dev/null 2> "$tmp/e"; check "a NUL byte is refused" 1 $?
check_true "the NUL's file and line are named" grep -q "nul.txt:2: holds a NUL byte" "$tmp/e"

# Line ends as the editor reads them: CR LF, lone CR and LF alike; the last one does not count.
printf 'T\rx\r' > "$tmp/cr.txt"
printf 'T\nx' > "$tmp/lf.txt"
"$cli" "$tmp/cr.txt" > "$tmp/cr.htm"; check "lone CR line ends" 0 $?
check_true "lone CR reads as CR LF" cmp -s "$tmp/out.htm" "$tmp/cr.htm"
"$cli" "$tmp/lf.txt" > "$tmp/lf.htm"; check "LF line ends" 0 $?
check_true "LF reads as CR LF" cmp -s "$tmp/out.htm" "$tmp/lf.htm"
{ head -c 102399 /dev/zero | tr '\0' 'a'; printf '\r\n'; } > "$tmp/max-crlf.txt"
"$cli" "$tmp/max-crlf.txt" > /dev/null 2>&1; check "the last line end is not counted" 0 $?
yes a | head -n 51200 > "$tmp/lf-lines.txt"  # 102,400 bytes, 153,598 with CR LF between lines
"$cli" "$tmp/lf-lines.txt" > /dev/null 2> "$tmp/e"; check "LF line ends count as CR LF" 1 $?
check_true "LF lines over the limit" grep -q 'テキストファイルが制限の100KByteを越えています！' "$tmp/e"

{ printf 'T\n'; yes x | head -n 10300; } > "$tmp/cut.txt"
"$cli" "$tmp/cut.txt" > "$tmp/cut.htm" 2> "$tmp/e"; check "a cut text still converts" 0 $?
check_true "the cut is a warning" grep -q "warning: .*cut.txt: a limit of the conversion cut" "$tmp/e"
check_true "the cut page is written" test -s "$tmp/cut.htm"
"$cli" "$tmp/in.txt" 2> "$tmp/e" > /dev/null
check_true "no warning for a whole text" test ! -s "$tmp/e"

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

# -o and what stands at its name.
mkdir "$tmp/outs"
(cd "$tmp/outs" && "$cli" -o - "$tmp/in.txt" > "$tmp/dash-out.htm"); check "-o - writes standard output" 0 $?
check_true "-o - holds the page" cmp -s "$tmp/out.htm" "$tmp/dash-out.htm"
check_true "-o - makes no file named -" test ! -e "$tmp/outs/-"
echo "old page" > "$tmp/outs/private.htm"; chmod 600 "$tmp/outs/private.htm"
"$cli" -o "$tmp/outs/private.htm" "$tmp/in.txt"; check "-o over a private page" 0 $?
check_true "the page stays private" test "$(stat -c %a "$tmp/outs/private.htm")" = 600
echo "old page" > "$tmp/outs/ro.htm"; chmod 444 "$tmp/outs/ro.htm"
"$cli" -o "$tmp/outs/ro.htm" "$tmp/in.txt" 2> "$tmp/e"; check "a read-only OUT is refused" 1 $?
check_true "read-only message" grep -q "ro.htm: read-only file (--force writes it anyway)" "$tmp/e"
check_true "the read-only page is kept" grep -q "old page" "$tmp/outs/ro.htm"
"$cli" --force -o "$tmp/outs/ro.htm" "$tmp/in.txt"; check "--force writes a read-only OUT" 0 $?
check_true "--force wrote the page" cmp -s "$tmp/out.htm" "$tmp/outs/ro.htm"
check_true "it is still read-only" test "$(stat -c %a "$tmp/outs/ro.htm")" = 444
echo "old page" > "$tmp/outs/real.htm"; ln -s real.htm "$tmp/outs/link.htm"
"$cli" -o "$tmp/outs/link.htm" "$tmp/in.txt"; check "-o through a symbolic link" 0 $?
check_true "the link stays a link" test -L "$tmp/outs/link.htm"
check_true "the file it points at holds the page" cmp -s "$tmp/out.htm" "$tmp/outs/real.htm"
mkfifo "$tmp/outs/fifo"
timeout 10 "$cli" -o "$tmp/outs/fifo" "$tmp/in.txt" 2> "$tmp/e"; check "a FIFO without a reader is an error at once" 1 $?
check_true "the FIFO stays a FIFO" test -p "$tmp/outs/fifo"
for dir in "$tmp/outs/" "$tmp/outs/." "$tmp/outs/new/"; do
  "$cli" -o "$dir" "$tmp/in.txt" 2> "$tmp/e"; check "-o $dir" 1 $?
  check_true "-o $dir is a folder" grep -q "Is a directory" "$tmp/e"
done
long="$tmp/outs/$(printf 'n%.0s' $(seq 251)).htm"
"$cli" -o "$long" "$tmp/in.txt" && "$cli" -o "$long" "$tmp/in.txt"; check "a 255-byte name, twice" 0 $?
check_true "no temporary file left" test -z "$(ls -A "$tmp" "$tmp/outs" | grep '^\.')"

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
