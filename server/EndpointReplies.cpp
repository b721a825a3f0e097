#include "server/EndpointReplies.h"

#include <vector>

namespace vx::server {
namespace {

using nlohmann::json;

constexpr std::string_view kSectionSign = "\xC2\xA7";

const json& section(const json& content, std::string_view name) {
    static const json kEmpty = json::object();
    const auto found = content.find(name);
    return found != content.end() && found->is_object() ? *found : kEmpty;
}

std::string text(const json& object, std::string_view name, std::string_view fallback = "") {
    const auto found = object.find(name);
    if (found == object.end()) return std::string(fallback);
    if (found->is_string()) return found->get<std::string>();
    if (found->is_number_integer()) return std::to_string(found->get<std::int64_t>());
    return std::string(fallback);
}

std::vector<std::string> textList(const json& object, std::string_view name) {
    std::vector<std::string> list;
    const auto found = object.find(name);
    if (found == object.end() || !found->is_array()) return list;
    for (const json& entry : *found) {
        if (entry.is_string()) list.push_back(entry.get<std::string>());
    }
    return list;
}

std::string joined(const std::vector<std::string>& list) {
    std::string out;
    for (const std::string& entry : list) {
        if (!out.empty()) out += ',';
        out += entry;
    }
    return out;
}

std::string pick(const std::vector<std::string>& list, std::uint64_t turn) {
    return list.empty() ? std::string{} : list[turn % list.size()];
}

std::string pictureUrl(const EndpointRequest& request, const std::string& relative) {
    if (relative.empty()) return {};
    return std::string(request.baseUrl) + std::string(request.endpoint.platformRoot) + relative;
}

std::string orderReply(const EndpointRequest& request) {
    const json& videoad = section(request.content, "videoad");
    std::vector<std::string> order;
    if (fieldValue(request.fields, "getPrioList")) {
        order = textList(videoad, "startup_order");
    } else if (fieldValue(request.fields, "incentive") == "true") {
        order = textList(videoad, "incentive_order");
    }
    if (order.empty()) order = textList(videoad, "order");
    return joined(order);
}

std::string interstitialReply(const EndpointRequest& request) {
    const auto pages = request.content.find("interstitial");
    if (pages == request.content.end() || !pages->is_object()) return {};
    const auto list = pages->find("pages");
    if (list == pages->end() || !list->is_array() || list->empty()) return {};
    const json& page = (*list)[request.turn % list->size()];
    if (!page.is_object()) return {};
    std::string reply = text(page, "name");
    reply += kSectionSign;
    reply += "portrait";
    reply += kSectionSign;
    reply += pictureUrl(request, text(page, "portrait"));
    reply += kSectionSign;
    reply += "landscape";
    reply += kSectionSign;
    reply += pictureUrl(request, text(page, "landscape"));
    return reply;
}

std::string rollReply(const EndpointRequest& request, std::string_view sectionName) {
    const json& roll = section(request.content, sectionName);
    const bool landscape = fieldValue(request.fields, "r_adtype") == "l";
    return pictureUrl(request, pick(textList(roll, landscape ? "landscape" : "portrait"), request.turn));
}

std::string listReply(const EndpointRequest& request, std::string_view sectionName, std::string_view entries) {
    const json& list = section(request.content, sectionName);
    const std::vector<std::string> names = textList(list, entries);
    if (names.empty()) return {};
    return text(list, "reload_seconds", "300") + "," + joined(names);
}

std::string redirectReply(const EndpointRequest& request) {
    const std::string item = redirectItem(request.query, request.fields);
    const json& targets = section(request.content, "redirects");
    std::string target = text(targets, item);
    if (target.empty()) target = text(request.content, "redirect_default");
    const std::size_t slot = target.find("{item}");
    if (slot != std::string::npos) target.replace(slot, 6, item);
    return target;
}

}  // namespace

std::string redirectItem(std::string_view query, const FormFields& fields) {
    std::string item(query);
    if (item.empty()) item = fieldValue(fields, "redirect_id").value_or("");
    if (item.empty()) item = fieldValue(fields, "vorlaneadid").value_or("");
    for (const std::string_view extension : {".png", ".jpg", ".jpeg"}) {
        if (item.ends_with(extension)) {
            item.erase(item.size() - extension.size());
            break;
        }
    }
    for (std::size_t at = item.find("_landscape"); at != std::string::npos; at = item.find("_landscape")) {
        item.erase(at, 10);
    }
    return item;
}

std::string endpointReply(const EndpointRequest& request) {
    switch (request.endpoint.kind) {
        case EndpointKind::order: return orderReply(request);
        case EndpointKind::adPlayed: return text(section(request.content, "videoad"), "played_gap_seconds", "0");
        case EndpointKind::houseBanner:
            return pictureUrl(request, pick(textList(section(request.content, "houseads"), "banners"), request.turn));
        case EndpointKind::interstitial: return interstitialReply(request);
        case EndpointKind::preRoll: return rollReply(request, "pread");
        case EndpointKind::postRoll: return rollReply(request, "postad");
        case EndpointKind::appList: return listReply(request, "appspot", "apps");
        case EndpointKind::shopList: return listReply(request, "shopspot", "items");
        case EndpointKind::interstitialRedirect:
        case EndpointKind::preRollRedirect:
        case EndpointKind::appRedirect:
        case EndpointKind::shopRedirect: return redirectReply(request);
        case EndpointKind::moreApps: return text(request.content, "more_apps");
        case EndpointKind::ageLog:
        case EndpointKind::rating: return text(request.content, "log_reply", "OK");
    }
    return {};
}

}  // namespace vx::server
