// folder_snapshot.h - every file and folder below a folder, hidden ones too, with its bytes and
// permissions, so a test can say "byte for byte as it was". The web update's logs, the one kind
// of file that only grows, are left out.
#pragma once
#include <filesystem>
#include <map>
#include <string>

struct FileState {
    std::string bytes;   // "<folder>" for a folder, "<link>" and its target for a link
    std::filesystem::perms mode;
    bool operator==(const FileState&) const = default;
};
using FolderSnapshot = std::map<std::string, FileState>;

FolderSnapshot snapshot(const std::filesystem::path& folder);
// The names of the snapshot that start with ".webupdate" (staging folders, the journal).
bool holds_update_leftovers(const FolderSnapshot& files);
