# A throw-away QEMU machine, for where this one's kernel cannot execute 32-bit programs. It has Debian's kernel and no
# network. It sees this machine's files, and what it writes to them stays in its memory.

QEMU_SECONDS=1800

# Makes FOLDER/vmlinuz and the tree FOLDER/initramfs. The kernel and BusyBox are only unpacked: installing either would
# change how this machine boots.
fetch_guest_system() (
  rm -rf "$1"
  mkdir -p "$1"/{packages,initramfs/{bin,modules}}
  cd "$1/packages"
  as_root apt-get update -qq
  kernel=$(apt-cache depends linux-image-amd64 | sed -n 's/^ *Depends: \(linux-image-.*\)/\1/p')
  echo "Fetching $kernel and busybox-static"
  apt-get download -qq -o APT::Sandbox::User="$(id -un)" "$kernel" busybox-static || fail "could not fetch them"
  for package in *.deb; do dpkg-deb --extract "$package" .; done

  version=$(ls lib/modules) order=10
  /sbin/depmod --basedir . "$version"
  /sbin/modprobe --config /dev/null --dirname . --set-version "$version" --show-depends --all \
    virtio_pci 9pnet_virtio 9p overlay | sed -n 's|^insmod .*/\(lib/modules/.*\.ko\).*|\1|p' | awk '!seen[$0]++' |
    while read -r module; do cp "$module" "../initramfs/modules/$((order++)).ko"; done
  cp bin/busybox ../initramfs/bin
  cp boot/vmlinuz-* ../vmlinuz
  rm -rf "$PWD"
)

# The guest's first process. It runs /job, hands the logs back, and gives the job's status to the second serial port.
# guest_init FOLDER
guest_init() {
  echo "#!/bin/busybox sh"
  echo "folder=$(printf %q "$(realpath "$1")")"
  cat <<'EOF'
set -e -o pipefail
/bin/busybox --install -s /bin
stty -opost
for module in /modules/*; do insmod "$module"; done
mkdir -p /dev /lower /logs /memory /root
mount -t devtmpfs none /dev
mount -t 9p -o ro,trans=virtio,msize=512000,cache=loose root /lower
mount -t 9p -o trans=virtio,msize=512000 logs /logs
mount -t tmpfs -o size=100% none /memory
mkdir /memory/upper /memory/work
mount -t overlay -o lowerdir=/lower,upperdir=/memory/upper,workdir=/memory/work none /root
mount -t proc none /root/proc
mount -t sysfs none /root/sys
ip link set lo up
chroot /root /bin/bash -c "$(cat /job)" </dev/null 2>&1 | cat && status=0 || status=$?
cd "/memory/upper$folder" 2>/dev/null && find . -regex '.*\.\(log\|out\)' -exec cp --parents {} /logs ';' || true
echo -n "$status" >/dev/ttyS1
poweroff -f
EOF
}

# Runs a command of this project there, and fails if that does. All that it needs must be installed and built. Of what
# it writes, the logs in FOLDER are kept.
# run_in_qemu FOLDER COMMAND...
run_in_qemu() {
  local folder=$1 guest=$1/qemu status=0
  shift
  [[ $(dpkg --print-architecture 2>/dev/null) == amd64 ]] || fail "the run in QEMU needs Debian on amd64"
  need qemu-system-x86 cpio kmod
  [[ -e $guest/vmlinuz ]] || fetch_guest_system "$guest"
  echo "export HOME=/tmp PATH=${PATH@Q}; cd ${PWD@Q} && exec ${*@Q}" >"$guest/initramfs/job"
  guest_init "$folder" | install /dev/stdin "$guest/initramfs/init"
  (cd "$guest/initramfs" && find . | cpio --quiet --create --format newc) >"$guest/initrd"

  # With "-cpu max" the guest's kernel faults under Wine. "remap" lets the root reach into other file systems.
  timeout --foreground --kill-after 10 "$QEMU_SECONDS" qemu-system-x86_64 -nodefaults -display none -nic none \
    -no-reboot -accel tcg,thread=multi -cpu Nehalem -smp "$(nproc)" -m 4G \
    -kernel "$guest/vmlinuz" -initrd "$guest/initrd" -append 'console=ttyS0 loglevel=3 panic=-1' \
    -virtfs local,mount_tag=root,path=/,security_model=none,readonly=on,multidevs=remap \
    -virtfs "local,mount_tag=logs,path=$folder,security_model=none" \
    -serial stdio -serial "file:$guest/verdict" </dev/null &
  qemu_pid=$!
  at_exit 'kill "$qemu_pid" 2>/dev/null && wait "$qemu_pid"'
  wait "$qemu_pid" || status=$?
  qemu_pid=
  ((status != 124)) || fail "QEMU did not finish within $QEMU_SECONDS seconds"
  ((status == 0)) || fail "QEMU ended with status $status"
  [[ -s $guest/verdict ]] || fail "the machine in QEMU stopped without a verdict"
  [[ $(<"$guest/verdict") == 0 ]] || fail "the run in QEMU failed"
}
