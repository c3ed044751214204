#!/usr/bin/env bash
# Checks the Debian package as a user on a fresh Debian 12 would meet it: builds it, validates its
# desktop entry and AppStream file, installs it with apt-get into a new minimal Debian 12 root
# (debootstrap, a few minutes and about 300 MB of downloads) and runs zephtal-convert there, on a
# Shift-JIS text and on a UTF-8 one.
# Needs root. Not part of the test command.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh debootstrap desktop-file-utils appstream
bash scripts/package.sh
deb=$(ls build-package/zephtal_*_amd64.deb)

scratch=$(mktemp -d)
trap 'umount "$scratch/root/proc" 2>/dev/null || true; rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch/files"
desktop-file-validate "$scratch"/files/usr/share/applications/zephtal.desktop
(cd "$scratch" && appstreamcli validate --no-net files/usr/share/metainfo/*.metainfo.xml)
for page in zephtal zephtal-convert; do test -s "$scratch/files/usr/share/man/man1/$page.1.gz"; done

debootstrap --variant=minbase bookworm "$scratch/root" http://deb.debian.org/debian > "$scratch/debootstrap.log"
cp "$deb" "$scratch/root/tmp/"
mount -t proc proc "$scratch/root/proc"
chroot "$scratch/root" sh -c 'apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends /tmp/zephtal_*.deb > /dev/null'
chroot "$scratch/root" zephtal-convert --version
printf 'Title\nbody\n' | chroot "$scratch/root" zephtal-convert > "$scratch/page.htm"
grep -q '<TITLE>Title</TITLE>' "$scratch/page.htm"
# A UTF-8 text becomes Shift-JIS through the system's code page 932 converter, which must be there.
printf '\351\241\214\345\220\215\nbody\n' | chroot "$scratch/root" zephtal-convert --charset-meta > "$scratch/meta.htm"
LC_ALL=C grep -q "^<HTML><HEAD><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\"><TITLE>$(printf '\221\350\226\274')</TITLE>" "$scratch/meta.htm"
echo "The package installs on a fresh Debian 12 and zephtal-convert runs there."
