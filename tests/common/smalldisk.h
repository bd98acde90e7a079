// A disk that runs full, for the tests of failed saves. As root a small
// tmpfs is mounted on a fresh folder and filled up (a write there fails
// part-way with ENOSPC); where mounting is not allowed the same folder is an
// ordinary one and a file-size limit (RLIMIT_FSIZE, SIGXFSZ ignored) makes
// writes fail part-way with EFBIG instead. Either way the program sees
// "disk full".
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace smalldisk {

class SmallDisk {
public:
    // Makes `folder` (which must not exist) and, as root and unless
    // `try_mount` is false, mounts a tmpfs of `bytes` on it.
    SmallDisk(const std::filesystem::path& folder, size_t bytes, bool try_mount = true)
        : folder_(folder) {
        std::filesystem::create_directories(folder_);
        if (try_mount && ::geteuid() == 0) {
            const std::string opts = "size=" + std::to_string(bytes) + ",mode=0755";
            mounted_ =
                ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, opts.c_str()) == 0;
        }
    }
    ~SmallDisk() {
        unlimit();
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    bool mounted() const { return mounted_; }

    // From now on a write fails: on the tmpfs, fill what is left so that
    // only `leave` bytes are free; otherwise limit the size of any file this
    // process writes to `leave` bytes.
    void fill(size_t leave) {
        if (mounted_) {
            const std::string filler = (folder_ / "filler").string();
            const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            const std::vector<char> block(4096, 'x');
            while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
            }
            if (fd >= 0) ::close(fd);
            // Give back what the test wants free (tmpfs frees whole pages).
            const auto size = std::filesystem::file_size(filler);
            std::filesystem::resize_file(filler, size > leave ? size - leave : 0);
            return;
        }
        if (!limited_) {
            ::getrlimit(RLIMIT_FSIZE, &saved_);
            old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
            limited_ = true;
        }
        rlimit r = saved_;
        r.rlim_cur = leave;
        ::setrlimit(RLIMIT_FSIZE, &r);
    }
    // Lifts the file-size limit (the tmpfs stays full).
    void unlimit() {
        if (!limited_) return;
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_handler_);
        limited_ = false;
    }
    // The command prefix that runs a program under the same condition as
    // fill(leave) gives this process (nothing on the full tmpfs).
    std::string prefix(size_t leave) const {
        return mounted_ ? std::string() : "prlimit --fsize=" + std::to_string(leave) + " ";
    }
    // Names in the folder other than the filler.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(folder_))
            if (e.path().filename() != "filler") out.push_back(e.path().filename().string());
        return out;
    }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    bool limited_ = false;
    rlimit saved_{};
    void (*old_handler_)(int) = SIG_DFL;
};

}  // namespace smalldisk
