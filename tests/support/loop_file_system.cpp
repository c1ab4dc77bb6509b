/*
 * Makes an ext4 image in a temp folder, attaches it to a free loop device with losetup and mounts
 * it. device_ is set only once both steps worked, so it serves as the mounted flag and tells
 * unmountAndDetach what to undo. The copying constructor unmounts the original, copies its image
 * file, and mounts the original again before mounting the copy on its own device.
 */
#include "support/loop_file_system.h"

#include "support/run_process.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A free loop device attached to the image, or empty.
std::string attached(const std::string& image) {
    const ProcessResult result = runProcess({"losetup", "-f", "--show", image});
    if (result.exitCode != 0 || result.out.empty())
        return {};
    // losetup --show prints the device path followed by a newline, which is cut off.
    return result.out.substr(0, result.out.find('\n'));
}

} // namespace

LoopFileSystem::LoopFileSystem(Times times) {
    if (::geteuid() != 0) {
        failure_ = "only root can mount a file system";
        return;
    }
    ::mkdir(mountPoint_.c_str(), 0755);
    writeBytes(image_, "");
    // ext4 keeps nanosecond and birth times only in 256-byte inodes; 128-byte inodes hold whole
    // seconds.
    const std::string inodeSize = times == Times::Nanoseconds ? "256" : "128";
    const ProcessResult made = runProcess({"mkfs.ext4", "-q", "-F", "-I", inodeSize, image_, "4M"});
    if (made.exitCode != 0) {
        failure_ = "mkfs.ext4: " + made.err;
        return;
    }
    attachAndMount(attached(image_));
}

LoopFileSystem::LoopFileSystem(CopyOf copy) {
    LoopFileSystem& original = copy.original;
    ::mkdir(mountPoint_.c_str(), 0755);
    const std::string device = original.device_;
    // The original is unmounted so that nothing is writing to its image while the image is copied.
    if (device.empty() || runProcess({"umount", original.mountPoint_}).exitCode != 0) {
        failure_ = "the original is not mounted";
        return;
    }
    std::error_code failed;
    std::filesystem::copy_file(original.image_, image_,
                               std::filesystem::copy_options::overwrite_existing, failed);
    // device_ is cleared before mounting again, so that if the remount fails, the original reports
    // itself as not mounted.
    original.device_.clear();
    if (!original.attachAndMount(device) || failed) {
        failure_ = "cannot copy the image: " + failed.message() + original.failure_;
        return;
    }
    attachAndMount(attached(image_));
}

LoopFileSystem::~LoopFileSystem() {
    unmountAndDetach();
}

bool LoopFileSystem::attachAndMount(const std::string& device) {
    if (device.empty()) {
        failure_ = "no free loop device";
        return false;
    }
    const ProcessResult result = runProcess({"mount", device, mountPoint_});
    if (result.exitCode != 0) {
        failure_ = "mount: " + result.err;
        // A device that could not be mounted is detached again, so it does not stay taken.
        runProcess({"losetup", "-d", device});
        return false;
    }
    device_ = device;
    return true;
}

void LoopFileSystem::unmountAndDetach() {
    if (device_.empty())
        return;
    runProcess({"umount", mountPoint_});
    runProcess({"losetup", "-d", device_});
    device_.clear();
}

void LoopFileSystem::remountOnAnotherDevice() {
    // The new device is attached while the old one still is, so that it is another one.
    const std::string another = attached(image_);
    unmountAndDetach();
    // If no device was free, the object is left unmounted and failure_ says so.
    attachAndMount(another);
}
