/*
 * Assigns each shipped file to exactly one stage, or fails with a reason. The manifest gives the
 * file list, and the alias tables among those files translate the names used by stages. A first
 * pass checks the stage entries and records exact names; a second walks the files and picks an
 * owner for each, with exact names ahead of patterns.
 */
#include "stage_files.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "assets/asset_aliases.h"
#include "assets/asset_manifest.h"
#include "assets/regular_file.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

bool isPattern(const std::string& entry) { return entry.find_first_of("*?[") != std::string::npos; }

// Drops the folder: "gfx/map_end.png" gives "map_end.png". Files of the same name in different
// folders are therefore matched alike and land in the same stage.
std::string baseName(const std::string& relative) { return fs::path(relative).filename().string(); }

// The shipped files: those the asset manifest lists, and the manifest; sorted.
std::vector<std::string> shippedFiles(const std::string& root, std::string& error) {
    RegularFile file;
    std::string text;
    // open and readAll return an error text, and an empty one means success.
    error = file.open(root + "/manifest.txt");
    if (error.empty()) error = file.readAll(text);
    if (!error.empty()) {
        error = "no asset manifest in \"" + root + "\": " + error;
        return {};
    }
    std::vector<std::string> files{"manifest.txt"};
    for (const auto& [path, entry] : parseManifest(text)) files.push_back(path);
    // The sorted order carries over to each stage's list, because files are later handed out in
    // this order.
    std::sort(files.begin(), files.end());
    return files;
}

// Merges all the alias tables found among the shipped files into one; a table that cannot be
// opened or read is skipped without an error.
AliasTable aliasesIn(const std::string& root, const std::vector<std::string>& files) {
    AliasTable aliases;
    for (const std::string& file : files) {
        if (baseName(file) != "aliases.txt") continue;
        RegularFile table;
        std::string text;
        if (table.open(root + "/" + file).empty() && table.readAll(text).empty()) addAliases(text, aliases);
    }
    return aliases;
}

// The name of the file that `name` brings: its alias's target, if it has one.
std::string realName(const std::string& name, const AliasTable& aliases) {
    // The first matching alias is used, and its target is returned as it stands, without a further
    // lookup.
    for (const auto& [alias, target] : aliases)
        if (alias == name) return target;
    return name;
}

}  // namespace

std::vector<StageFiles> stageFiles(const std::vector<AssetStage>& stages, const std::string& root, std::string& error) {
    error.clear();
    const std::vector<std::string> files = shippedFiles(root, error);
    if (!error.empty()) return {};
    if (stages.empty()) {
        error = "no stages";
        return {};
    }
    const AliasTable aliases = aliasesIn(root, files);

    std::map<std::string, size_t> exact;  // a file's own name -> the first stage naming it
    for (size_t s = 0; s < stages.size(); ++s) {
        for (const std::string& entry : stages[s].files) {
            if (isPattern(entry)) {
                const bool matches = std::any_of(files.begin(), files.end(), [&](const std::string& f) {
                    return fnmatch(entry.c_str(), baseName(f).c_str(), 0) == 0;
                });
                if (!matches && entry != "*") {
                    error = "stage \"" + stages[s].name + "\" has the pattern \"" + entry + "\", which matches no file";
                    return {};
                }
                continue;
            }
            const std::string name = realName(entry, aliases);
            const bool shipped =
                std::any_of(files.begin(), files.end(), [&](const std::string& f) { return baseName(f) == name; });
            if (!shipped) {
                error =
                    "stage \"" + stages[s].name + "\" names \"" + entry + "\", which is not among the shipped files";
                return {};
            }
            // emplace does not overwrite, so a file named by two stages stays with the earlier
            // one.
            exact.emplace(name, s);
        }
    }

    std::vector<StageFiles> result;
    for (const AssetStage& stage : stages) result.push_back(StageFiles{stage.name, {}});
    for (const std::string& file : files) {
        const std::string name = baseName(file);
        // stages.size() stands for "no owner yet"; it ends the search below once replaced and
        // signals a failure if it remains.
        size_t owner = stages.size();
        if (file == "manifest.txt" || name == "aliases.txt") {
            owner = 0;
        } else if (auto it = exact.find(name); it != exact.end()) {
            // An exact name wins over a pattern even from an earlier stage: if stage 0 has "*" and
            // stage 1 names "map_end.png", that file goes to stage 1.
            owner = it->second;
        } else {
            // The loop stops at the first stage with a matching pattern, so a catch-all "*"
            // belongs in the last stage that should receive files by pattern.
            for (size_t s = 0; s < stages.size() && owner == stages.size(); ++s) {
                for (const std::string& entry : stages[s].files)
                    if (isPattern(entry) && fnmatch(entry.c_str(), name.c_str(), 0) == 0) owner = s;
            }
        }
        if (owner == stages.size()) {
            error = "\"" + file + "\" belongs to no stage";
            return {};
        }
        result[owner].files.push_back(file);
    }
    return result;
}

}  // namespace engine
