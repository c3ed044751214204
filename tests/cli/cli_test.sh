#!/usr/bin/env bash
# zephtal-convert from the outside: output, line ends, refusals, file errors, usage errors, how -o
# treats what stands at its name, input encodings, the charset element, and pages for many files.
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
for args in "-o x a b" "-o x -d d a" "a - b" "-d d -" "-d d" "-j 0 a" "-j x a" "--from latin1 a" "--from" "-d"; do
  "$cli" $args > /dev/null 2>&1; check "usage error: $args" 2 $?
done
for bad in 0 -1 x 4x ""; do
  "$cli" --tab-width "$bad" "$tmp/in.txt" > /dev/null 2>&1; check "--tab-width '$bad'" 2 $?
done
printf 'T\r\na\tb\r\n' > "$tmp/tab.txt"
"$cli" --tab-width 20 "$tmp/tab.txt" > "$tmp/t20"; check "--tab-width 20" 0 $?
"$cli" --tab-width 16 "$tmp/tab.txt" > "$tmp/t16"; check "--tab-width 16" 0 $?
check_true "20 is lowered to 16" cmp -s "$tmp/t20" "$tmp/t16"
"$cli" --help | grep -q Usage; check "--help" 0 $?
"$cli" --version | grep -q zephtal-convert; check "--version" 0 $?

# Encodings: UTF-8, with or without a byte-order mark, is converted as the editor converts it.
title='見本ページ'
body='本文です〜、ｶﾀｶﾅ'
printf '%s\r\n%s\r\n・りんご\r\n' "$title" "$body" | iconv -f UTF-8 -t CP932 > "$tmp/twin-sjis.txt"
printf '%s\n%s\n・りんご\n' "$title" "$body" > "$tmp/twin-utf8.txt"
printf '\357\273\277%s\r\n%s\r\n・りんご' "$title" "$body" > "$tmp/twin-bom.txt"
"$cli" "$tmp/twin-sjis.txt" > "$tmp/twin-sjis.htm"; check "the Shift-JIS twin" 0 $?
for twin in utf8 bom; do
  "$cli" "$tmp/twin-$twin.txt" > "$tmp/twin-$twin.htm"; check "UTF-8 twin ($twin)" 0 $?
  check_true "UTF-8 twin ($twin) gives the Shift-JIS twin's page" cmp -s "$tmp/twin-sjis.htm" "$tmp/twin-$twin.htm"
  "$cli" --from utf-8 "$tmp/twin-$twin.txt" | cmp -s - "$tmp/twin-sjis.htm"; check "--from utf-8 ($twin)" 0 $?
done
"$cli" --from sjis "$tmp/twin-sjis.txt" | cmp -s - "$tmp/twin-sjis.htm"; check "--from sjis on Shift-JIS" 0 $?
printf 'T\n笑顔😀と①\n' > "$tmp/emoji.txt"
"$cli" "$tmp/emoji.txt" | iconv -f CP932 -t UTF-8 > "$tmp/emoji.htm"; check "a character outside Shift-JIS" 0 $?
check_true "it becomes a character reference" grep -q '^笑顔&#128512;と①' "$tmp/emoji.htm"
"$cli" --from sjis "$tmp/twin-utf8.txt" > "$tmp/as-given.htm"; check "--from sjis on UTF-8" 0 $?
check_true "--from sjis keeps the UTF-8 bytes as given" \
  test "$(head -n 1 "$tmp/as-given.htm")" = "<HTML><HEAD><TITLE>$title</TITLE></HEAD><BODY>"$'\r'
# Neither: the line of the first bad byte, read in the encoding that got further.
printf 'T\nok\n\377\376\n' > "$tmp/neither.txt"
"$cli" "$tmp/neither.txt" > "$tmp/o" 2> "$tmp/e"; check "neither encoding is refused" 1 $?
check_true "neither: file, line and reason" grep -q "neither.txt:3: neither UTF-8 nor Shift-JIS: read as Shift-JIS" "$tmp/e"
check_true "neither: nothing written" test ! -s "$tmp/o"
printf 'T\n\343\201\202\n\343\201\n' > "$tmp/cut-utf8.txt"
"$cli" "$tmp/cut-utf8.txt" > /dev/null 2> "$tmp/e"; check "UTF-8 cut inside a character" 1 $?
check_true "cut UTF-8: its line" grep -q "cut-utf8.txt:3: neither UTF-8 nor Shift-JIS: read as UTF-8" "$tmp/e"
"$cli" --from utf-8 "$tmp/twin-sjis.txt" > /dev/null 2> "$tmp/e"; check "--from utf-8 refuses Shift-JIS" 1 $?
check_true "--from utf-8: its line" grep -q "twin-sjis.txt:1: not UTF-8" "$tmp/e"
# Half-width katakana are three UTF-8 bytes and one Shift-JIS byte: 102,400 of them fit.
{ printf 'T\n'; head -c 102397 /dev/zero | tr '\0' 'a' | sed 's/a/ｱ/g'; } > "$tmp/kana.txt"
"$cli" "$tmp/kana.txt" > /dev/null 2>&1; check "307 KB of UTF-8 that is 102,400 Shift-JIS bytes" 0 $?
{ printf 'T\n'; head -c 102398 /dev/zero | tr '\0' 'a' | sed 's/a/ｱ/g'; } > "$tmp/kana-over.txt"
"$cli" "$tmp/kana-over.txt" > /dev/null 2> "$tmp/e"; check "one katakana more is too long" 1 $?
check_true "its limit message" grep -q 'kana-over.txt: テキストファイルが制限の100KByteを越えています！' "$tmp/e"

# --charset-meta: the element right after <HEAD>, and not one other byte changed.
meta='<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=Shift_JIS">'
for opts in "" "--no-line-breaks"; do
  "$cli" $opts "$tmp/twin-sjis.txt" > "$tmp/plain.htm"
  "$cli" $opts --charset-meta "$tmp/twin-sjis.txt" > "$tmp/meta.htm"; check "--charset-meta $opts" 0 $?
  check_true "--charset-meta $opts: the head starts with the element" \
    test "$(head -c 83 "$tmp/meta.htm")" = "<HTML><HEAD>$meta"
  check_true "--charset-meta $opts: nothing else changes" \
    cmp -s "$tmp/meta.htm" <(head -c 12 "$tmp/plain.htm"; printf '%s' "$meta"; tail -c +13 "$tmp/plain.htm")
done

# Pages for many files: beside them, or with -d in a folder under their folders; one file that
# fails is reported and the others are written.
mkdir -p "$tmp/site/news" "$tmp/site/empty"
cd "$tmp/site" || exit 1
cp "$tmp/twin-sjis.txt" index.txt; cp "$tmp/twin-utf8.txt" news/spring.txt; cp "$tmp/in.txt" news/memo
: > empty/blank.txt
"$cli" -d ../out index.txt news/spring.txt empty/blank.txt news/memo 2> "$tmp/e"
check "-d with one failing file" 1 $?
check_true "-d: the failure named with its reason" grep -q "empty/blank.txt: テキストファイルが空です！" "$tmp/e"
check_true "-d: the failure alone is said" test "$(wc -l < "$tmp/e")" = 1
check_true "-d: the others are written" cmp -s ../out/index.htm "$tmp/twin-sjis.htm"
check_true "-d: in their folders" cmp -s ../out/news/spring.htm "$tmp/twin-sjis.htm"
check_true "-d: a name without an extension gains .htm" cmp -s ../out/news/memo.htm "$tmp/out.htm"
check_true "-d: no page for the failed file" test ! -e ../out/empty/blank.htm
"$cli" index.txt news/spring.txt; check "several files beside their pages" 0 $?
check_true "pages beside their files" cmp -s index.htm "$tmp/twin-sjis.htm"
check_true "pages beside their files, in folders" cmp -s news/spring.htm "$tmp/twin-sjis.htm"
"$cli" -d ../one news/memo; check "-d with one file" 0 $?
check_true "-d with one file writes into the folder" cmp -s ../one/news/memo.htm "$tmp/out.htm"
for i in $(seq 12); do cp "$tmp/twin-bom.txt" "news/n$i.txt"; done
"$cli" -j 1 -d ../j1 news/n*.txt && "$cli" -j 2 -d ../j2 news/n*.txt; check "-j 1 and -j 2" 0 $?
check_true "-j 2 gives the pages of -j 1" diff -r ../j1 ../j2
check_true "12 pages" test "$(ls ../j2/news | wc -l)" = 12

# Pages refused before anything is converted: each named with its reason, the others written.
cp index.txt about.txt; cp index.txt about.md; cp "$tmp/out.htm" old.htm; printf 'X\n' > ../outside.txt
refusals=(
  "about.md|its page ../refused/about.htm is also the page of about.txt"
  "old.htm|"  # written into the folder: not over itself
  "../outside.txt|not below the current folder, so it has no place in ../refused"
  "$tmp/outside.txt|not below the current folder"
)
"$cli" -d ../refused about.txt about.md old.htm ../outside.txt "$tmp/outside.txt" "$tmp/site/news/../index.txt" \
  ./about.txt 2> "$tmp/e"; check "-d: refused pages" 1 $?
for row in "${refusals[@]}"; do
  file=${row%%|*} reason=${row#*|}
  if [ -n "$reason" ]; then
    check_true "-d refuses $file" grep -qF "$file: $reason" "$tmp/e"
  else
    check_true "-d takes $file" test -s "../refused/$file"
  fi
done
check_true "-d: about.txt's page is written, once" cmp -s ../refused/about.htm "$tmp/twin-sjis.htm"
check_true "-d: an absolute name below the current folder keeps its folders" test -s ../refused/index.htm
check_true "-d: nothing outside the folder" test ! -e ../outside.htm -a ! -e outside.htm
check_true "-d: three refusals, nothing else said" test "$(wc -l < "$tmp/e")" = 3
"$cli" index.txt old.htm 2> "$tmp/e"; check "a page over its own input" 1 $?
check_true "the input is named" grep -qF "old.htm: its page old.htm would be written over the input old.htm" "$tmp/e"
check_true "the input is kept" cmp -s old.htm "$tmp/out.htm"
cp index.txt ro.txt; echo "old page" > ro.htm; chmod 444 ro.htm
"$cli" ro.txt index.txt 2> "$tmp/e"; check "a read-only page among several" 1 $?
check_true "read-only page refused" grep -qF "ro.htm: read-only file (--force writes it anyway)" "$tmp/e"
check_true "read-only page kept" grep -q "old page" ro.htm
"$cli" --force ro.txt index.txt; check "--force among several" 0 $?
check_true "--force wrote the read-only page" cmp -s ro.htm "$tmp/twin-sjis.htm"

# The count of files done shows on a terminal only, and is cleared at the end.
"$cli" -d ../quiet news/n*.txt 2> "$tmp/e"; check "many files, standard error not a terminal" 0 $?
check_true "no count when not on a terminal" test ! -s "$tmp/e"
if command -v script > /dev/null; then
  script -qec "$cli -j 1 -d ../on-tty news/n*.txt" /dev/null > "$tmp/tty"; check "many files on a terminal" 0 $?
  check_true "the count goes up to 12 of 12" grep -q "12 of 12 files" "$tmp/tty"
  check_true "and is cleared at the end" test "$(tail -c 4 "$tmp/tty" | od -An -c | tr -d ' ')" = '\r033[K'
fi

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
