// Where each FILE's page goes when zephtal-convert makes several: its name with .htm, beside the
// FILE or in -d's folder under the FILE's folders below the current folder. Decided for all FILEs
// before any is converted, so that no page is written over an input or over another FILE's page,
// and none lands outside the folder.
#pragma once

#include <string>
#include <vector>

namespace zephtal {

struct PageJob {
  std::string input;
  std::string output;
};

struct RefusedFile {
  std::string name;    // the FILE, or the folder that could not be made for it
  std::string reason;
};

struct PagePlan {
  std::vector<PageJob> jobs;          // in the order of the FILEs
  std::vector<RefusedFile> refused;   // FILEs that get no page, and why
};

// folder: -d's folder, or empty for pages beside their FILEs. Makes the folders the pages go in.
PagePlan PlanPages(const std::vector<std::string>& inputs, const std::string& folder);

}  // namespace zephtal
