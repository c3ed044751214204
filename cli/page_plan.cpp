// Each FILE's page name, checked against every input and every other page before anything is
// written.
#include "page_plan.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>

#include "messages.h"
#include "page_file.h"

namespace zephtal {

namespace {

namespace fs = std::filesystem;

using FileId = std::pair<dev_t, ino_t>;

struct Input {
  std::string name;
  std::optional<FileId> id;
  int error = 0;  // why it cannot be read
};

Input LookAt(const std::string& name) {
  Input input{name, std::nullopt, 0};
  struct stat st;
  if (stat(name.c_str(), &st) != 0) {
    input.error = errno;
  } else if (S_ISDIR(st.st_mode)) {
    input.error = EISDIR;
  } else {
    input.id = FileId{st.st_dev, st.st_ino};
  }
  return input;
}

std::optional<FileId> IdOf(const std::string& name) {
  struct stat st;
  if (stat(name.c_str(), &st) != 0) return std::nullopt;
  return FileId{st.st_dev, st.st_ino};
}

std::optional<fs::path> RelativeBelow(const fs::path& path, const fs::path& folder) {
  const fs::path relative = path.lexically_relative(folder);
  if (relative.empty() || relative == "." || *relative.begin() == "..") return std::nullopt;
  return relative;
}

// The FILE's path below the current folder with "." and ".." folded away, so that its page stays
// inside -d's folder; nothing for a FILE outside the current folder. ".." folds by the name alone,
// as a shell's cd does: "link/../a.txt" is "a.txt", wherever the link points.
std::optional<fs::path> PathBelowCurrentFolder(const std::string& name) {
  std::error_code error;
  const fs::path here = fs::current_path(error);  // its real path
  if (error) return std::nullopt;
  const fs::path path = (here / name).lexically_normal();
  std::optional<fs::path> below = RelativeBelow(path, here);
  if (!below && fs::path(name).is_absolute()) {
    // A name through a link ($PWD's, say) is below the current folder by its real path.
    const fs::path folder = fs::weakly_canonical(path.parent_path(), error);
    if (!error) below = RelativeBelow(folder / path.filename(), here);
  }
  return below;
}

// Beside the FILE, or in folder under the FILE's folders; nothing when the folder has no place for it.
std::optional<std::string> PagePlace(const std::string& name, const std::string& folder) {
  if (folder.empty()) return HtmlPageName(name);
  const std::optional<fs::path> below = PathBelowCurrentFolder(name);
  if (!below) return std::nullopt;
  return (fs::path(folder) / HtmlPageName(below->string())).string();
}

// Two names of the same place give the same key, through links to folders too.
std::string PlaceKey(const std::string& name) {
  std::error_code error;
  const fs::path real = fs::weakly_canonical(fs::absolute(name, error), error);
  return error ? fs::path(name).lexically_normal().string() : real.string();
}

}  // namespace

PagePlan PlanPages(const std::vector<std::string>& names, const std::string& folder) {
  std::vector<Input> inputs;
  std::map<FileId, std::string> inputIds;
  for (const std::string& name : names) {
    inputs.push_back(LookAt(name));
    if (inputs.back().id) inputIds.emplace(*inputs.back().id, name);
  }

  PagePlan plan;
  std::map<std::string, const Input*> pageOwners;  // a page's place, and the FILE it is made from
  for (const Input& input : inputs) {
    if (input.error) {
      plan.refused.push_back({input.name, ErrorText(input.error)});
      continue;
    }
    const std::optional<std::string> place = PagePlace(input.name, folder);
    if (!place) {
      plan.refused.push_back({input.name, "not below the current folder, so it has no place in " + folder});
      continue;
    }
    const std::string& output = *place;
    if (const std::optional<FileId> outputId = IdOf(output); outputId && inputIds.count(*outputId)) {
      plan.refused.push_back({input.name, "its page " + output + " would be written over the input " + inputIds[*outputId]});
      continue;
    }
    const auto [owner, fresh] = pageOwners.emplace(PlaceKey(output), &input);
    if (!fresh) {
      // The same file named twice makes its page once.
      if (owner->second->id != input.id)
        plan.refused.push_back({input.name, "its page " + output + " is also the page of " + owner->second->name});
      continue;
    }
    std::error_code error;
    const fs::path pageFolder = fs::path(output).parent_path();
    if (!folder.empty()) fs::create_directories(pageFolder, error);
    if (error) {
      plan.refused.push_back({pageFolder.string(), error.message()});
      continue;
    }
    plan.jobs.push_back({input.name, output});
  }
  return plan;
}

}  // namespace zephtal
