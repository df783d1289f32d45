#!/usr/bin/env bash
# Wine runs the 32-bit simulator module through its 32-bit loader, an i386 Linux program. Some
# virtual machines run a kernel that can not execute 32-bit code at all (the hypervisor disables
# the kernel's IA-32 emulation: an ELF32 program fails with "Exec format error" and a far jump to
# the 32-bit code segment faults). There the i386 programs are run by qemu's user-mode emulator,
# registered with binfmt_misc; scripts/build-qemu-i386.sh says why it is a patched build. Where
# the kernel runs them natively this does nothing.
set -euo pipefail

sudo_cmd=()
if [ "$(id -u)" != 0 ]; then sudo_cmd=(sudo); fi

probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
# The smallest i386 program: exit(7).
printf '.globl _start\n_start:\n movl $1,%%eax\n movl $7,%%ebx\n int $0x80\n' > "$probe/exit.s"
as --32 "$probe/exit.s" -o "$probe/exit.o"
ld -m elf_i386 "$probe/exit.o" -o "$probe/exit"

# Does the kernel itself run it? An emulator entry that is already registered is switched off
# for the probe.
entry=/proc/sys/fs/binfmt_misc/qemu-i386
if [ -e "$entry" ]; then echo 0 | "${sudo_cmd[@]}" tee "$entry" > /dev/null; fi
status=0
"$probe/exit" 2>/dev/null || status=$?
if [ -e "$entry" ]; then echo 1 | "${sudo_cmd[@]}" tee "$entry" > /dev/null; fi
if [ "$status" = 7 ]; then
  exit 0
fi

emulator=$("$(dirname "$0")/build-qemu-i386.sh")
if [ ! -e /proc/sys/fs/binfmt_misc/register ]; then
  "${sudo_cmd[@]}" mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
fi
# An entry for another emulator (the packaged one) is replaced.
if [ -e /proc/sys/fs/binfmt_misc/qemu-i386 ] && ! grep -qx "interpreter $emulator" /proc/sys/fs/binfmt_misc/qemu-i386; then
  echo -1 | "${sudo_cmd[@]}" tee /proc/sys/fs/binfmt_misc/qemu-i386 > /dev/null
fi
if [ ! -e /proc/sys/fs/binfmt_misc/qemu-i386 ]; then
  echo "This kernel does not run 32-bit programs; registering $emulator with binfmt_misc."
  magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  # F: the interpreter is opened now, so it also serves programs in other mount namespaces.
  printf '%s' ":qemu-i386:M::${magic}:${mask}:${emulator}:F" |
    "${sudo_cmd[@]}" tee /proc/sys/fs/binfmt_misc/register > /dev/null
fi

status=0
"$probe/exit" 2>/dev/null || status=$?
if [ "$status" != 7 ]; then
  echo "32-bit programs still do not run (exit status $status)." >&2
  exit 1
fi
