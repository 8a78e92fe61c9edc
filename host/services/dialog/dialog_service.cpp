/*
 * Turns the page's JSON arguments into a dialog request, passes it to the provider and answers
 * from the provider's callback. Parsing is lenient: a missing or wrongly typed member becomes an
 * empty value instead of an error. The set of allowed paths is shared with the text-file service,
 * and a picked path enters it before the page learns of it.
 */
#include "services/dialog/dialog_service.hpp"

namespace pelvar::services {
namespace {

using nlohmann::json;

std::string text_member(const json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::vector<FileFilter> filters_member(const json& options) {
  std::vector<FileFilter> filters;
  const auto found = options.find("filters");
  if (found == options.end() || !found->is_array()) return filters;
  for (const json& entry : *found) {
    if (!entry.is_object()) continue;
    // A filter without a usable name or extension list is still kept, with those parts empty; only
    // entries that are not objects are dropped.
    FileFilter filter{text_member(entry, "name"), {}};
    if (const auto extensions = entry.find("extensions");
        extensions != entry.end() && extensions->is_array()) {
      for (const json& extension : *extensions) {
        if (extension.is_string()) filter.extensions.push_back(extension.get<std::string>());
      }
    }
    filters.push_back(std::move(filter));
  }
  return filters;
}

}  // namespace

DialogRequest dialog_request(DialogRequest::Kind kind, const json& options) {
  if (!options.is_object()) return {kind, {}, {}, {}};
  return {kind, text_member(options, "title"), text_member(options, "defaultPath"),
          filters_member(options)};
}

DialogService::DialogService(std::unique_ptr<DialogProvider> provider,
                             std::shared_ptr<AllowedPaths> allowed)
    : provider_(std::move(provider)), allowed_(std::move(allowed)) {}

bool DialogService::knows(std::string_view command) const {
  return command == "open" || command == "save";
}

void DialogService::invoke(shell::InvokeRequest request, shell::Responder respond) {
  // Any command other than "save" opens a file, so this relies on knows() having admitted only the
  // two names.
  const auto kind = request.command == "save" ? DialogRequest::Kind::Save : DialogRequest::Kind::Open;
  const auto options = request.args.find("options");
  DialogRequest dialog =
      dialog_request(kind, options != request.args.end() ? *options : json::object());
  // The path is admitted before the answer leaves, so the page's next file request finds it.
  provider_->pick(std::move(dialog), [allowed = allowed_, respond = std::move(respond)](DialogAnswer answer) {
    if (!answer) return respond(shell::InvokeResponse::json(nullptr));
    allowed->allow(*answer);
    respond(shell::InvokeResponse::json(*answer));
  });
}

}  // namespace pelvar::services
