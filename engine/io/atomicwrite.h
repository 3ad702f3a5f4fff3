#pragma once
// Writes a file whole or not at all: the content goes to a temporary file in
// the same folder (so that the rename cannot cross file systems), is flushed
// to disk, and only then replaces the target by a rename. A failure at any
// point removes the temporary file and leaves the old file as it was.
#include <chrono>
#include <filesystem>
#include <string>
#include <functional>
#include <string_view>

namespace engine {

// Writes all of data to the open descriptor; false on failure. Tests pass one
// that fails half-way to see that the old file survives.
using ContentWriter = std::function<bool(int fd, std::string_view data)>;

// The writer used by default: write(2) until done, retried on EINTR.
bool writeAllToDescriptor(int fd, std::string_view data);

// False, with a logged error, when the file could not be written.
bool writeFileAtomically(const std::filesystem::path& target, std::string_view data,
                         const ContentWriter& writer = writeAllToDescriptor);

// Whether a file name is one of the temporary files writeFileAtomically
// makes (".<target>.tmp-XXXXXX").
bool isAtomicWriteTemporary(const std::string& fileName);

// Removes the temporaries that a write cut short by a kill left in the
// folder, when they are older than minAge (a younger one may belong to a
// write still going on). Answers how many were removed.
int removeStaleTemporaryFiles(const std::filesystem::path& folder,
                              std::chrono::seconds minAge = std::chrono::seconds(60));

}  // namespace engine
