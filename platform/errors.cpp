#include "platform/errors.h"

#include <cerrno>

namespace memora::platform {

int error_number_for_errno(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
            return 53;  // file not found
        case EACCES:
        case EPERM:
        case EISDIR:
            return 75;  // path/file access error
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return 61;  // disk full
        case EROFS:
            return 70;  // disk write protect
        case EMFILE:
        case ENFILE:
            return 67;  // too many files
        case EEXIST:
            return 58;  // file already exists
        case ENAMETOOLONG:
        case EINVAL:
            return 64;  // bad file name
        case EBUSY:
        case ETXTBSY:
            return 55;  // file is open
        case ENXIO:
        case ENODEV:
            return 68;  // device unavailable
        case ENOMEM:
            return 7;  // out of memory
        case EIO:
            return 57;  // device I/O error
        default:
            return 57;
    }
}

}  // namespace memora::platform
