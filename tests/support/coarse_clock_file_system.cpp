/*
 * Builds a small ext2 image in a scratch folder and loop-mounts it on a folder beside it for the
 * object's lifetime; why_ records the first step that failed.
 */
#include "support/coarse_clock_file_system.h"

#include "support/run_process.h"

#include <sys/mount.h>
#include <sys/stat.h>

CoarseClockFileSystem::CoarseClockFileSystem() : mountPoint_(scratch_.file("mnt")) {
    const std::string image = scratch_.file("ext2.img");
    ::mkdir(mountPoint_.c_str(), 0755);
    const ProcessResult made = runProcess({"mkfs.ext2", "-q", "-F", image, "4096"});
    if (made.exitCode != 0) {
        why_ = "mkfs.ext2 failed: " + made.err;
        return;
    }
    const ProcessResult mount = runProcess({"mount", "-o", "loop", image, mountPoint_});
    mounted_ = mount.exitCode == 0;
    if (!mounted_)
        why_ = "mount -o loop failed: " + mount.err;
}

CoarseClockFileSystem::~CoarseClockFileSystem() {
    // MNT_DETACH unmounts lazily, so a file still open on the mount does not make the unmount
    // fail.
    if (mounted_)
        ::umount2(mountPoint_.c_str(), MNT_DETACH);
}
