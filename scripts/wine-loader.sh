#!/usr/bin/env bash
# Prints the path of a private copy of Wine's 32-bit loader whose preloader qemu can run without
# losing Wine's low memory area, creating it once (build/wine/loader).
#
# Why: the packaged wine-preloader has a small segment (its ELF header) at 0x08048000 and its code
# at 0x7d400000. A kernel maps just the segments; qemu's user-mode loader reserves the whole span
# between them, 0x08048000-0x7d404000, so the preloader can not reserve Wine's low memory area.
# Wine then refuses every fixed address above 0x08048000: a DLL is moved away from its preferred
# base (GLOBAL.DLL must sit at 0x20CE0000) and VirtualAlloc at a fixed address fails. The copy
# moves that header segment right below the code; nothing else changes. Where the kernel runs
# 32-bit code itself the copy behaves as the original.
#
# Layout: <dir>/lib/wine/{wine,wine-preloader,wineserver}, with <dir>/lib/i386-linux-gnu and
# <dir>/share linked to the system's, which is where the loader looks for ntdll and its data.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dir=${PVEX_WINE_LOADER:-$root/build/wine/loader}
system=/usr/lib/wine
mkdir -p "$(dirname "$dir")"
exec 9> "$dir.lock"
flock 9
if [ ! -f "$dir/.pvex-ready" ] || [ "$system/wine-preloader.static" -nt "$dir/.pvex-ready" ]; then
  rm -rf "$dir"
  mkdir -p "$dir/lib/wine"
  cp "$system/wine" "$dir/lib/wine/wine"
  ln -s "$system/wineserver" "$dir/lib/wine/wineserver"
  ln -s /usr/lib/i386-linux-gnu "$dir/lib/i386-linux-gnu"
  ln -s /usr/share "$dir/share"
  python3 - "$(readlink -f "$system/wine-preloader")" "$dir/lib/wine/wine-preloader" <<'PY'
import struct, sys
source, target = sys.argv[1], sys.argv[2]
data = bytearray(open(source, 'rb').read())
assert data[:4] == b'\x7fELF' and data[4] == 1, 'a 32-bit ELF preloader'
phoff, = struct.unpack_from('<I', data, 0x1c)
phentsize, phnum = struct.unpack_from('<HH', data, 0x2a)
PT_LOAD = 1
headers = [phoff + i * phentsize for i in range(phnum)]
loads = sorted(struct.unpack_from('<I', data, h + 8)[0] for h in headers
               if struct.unpack_from('<I', data, h)[0] == PT_LOAD)
low, code = loads[0], loads[1] if len(loads) > 1 else loads[0]
if code - low > 0x1000000:
    # Move the segments of the low page (and the notes in it) to the page right below the code.
    page = low & ~0xFFF
    moved = (code & ~0xFFF) - 0x1000
    for h in headers:
        vaddr, = struct.unpack_from('<I', data, h + 8)
        if page <= vaddr < page + 0x1000:
            struct.pack_into('<II', data, h + 8, vaddr - page + moved, vaddr - page + moved)
open(target, 'wb').write(data)
PY
  chmod +x "$dir/lib/wine/wine-preloader"
  touch "$dir/.pvex-ready"
fi
echo "$dir"
