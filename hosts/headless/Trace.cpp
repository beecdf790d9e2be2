/*
 * Writes the event trace line by line and turns a scene tree into JSON. Events from the recorder,
 * the director and the log sink all end in one function, which stamps them with the director's
 * time and frame and flushes them. Scene dumps and picture searches walk the same tree separately:
 * the dump includes hidden nodes, the search skips them. Both get picture names from one function,
 * so a name read in a dump also works as a search key.
 */
#include "hosts/headless/Trace.hpp"

#include <cstdio>
#include <iostream>

#include "engine/render/Label.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/TransitionScene.hpp"
#include "engine/ui/Menu.hpp"
#include "hosts/headless/Json.hpp"

namespace host {

void Trace::write(const std::string& kind, const std::vector<std::pair<std::string, eng::Value>>& fields) {
    const eng::Director& director = eng::Director::instance();
    // The fixed text takes 20 characters and a 64-bit frame count at most 20, which leaves 55 of
    // the 95 usable ones for the time. At 1.5 s and frame 90 the line starts
    // {"t":1.500,"frame":90,"ev":.
    char head[96];
    std::snprintf(head, sizeof head, "{\"t\":%.3f,\"frame\":%llu,\"ev\":", director.totalTime(),
                  static_cast<unsigned long long>(director.frameCount()));
    std::string line = head;
    appendJsonString(line, kind);
    for (const auto& [key, value] : fields) {
        line += ',';
        appendJsonString(line, key);
        line += ':';
        appendJson(line, value);
    }
    line += "}\n";
    out_ << line;
    // Flushing after each line keeps the earlier events in the output even if the run stops
    // abruptly.
    out_.flush();
}

void Trace::record(const eng::RecordedEvent& event) {
    write(event.kind, event.fields);
}

void Trace::sceneChanged(eng::Scene& scene) {
    write("scene", {{"class", eng::Value(scene.layerClassName())}});
}

void Trace::transitionStarted(eng::TransitionScene& transition) {
    write("transition", {{"kind", eng::Value(transition.kind())},
                         {"duration", eng::Value(transition.duration())},
                         {"to", eng::Value(transition.layerClassName())}});
}

void Trace::Sink::error(std::string_view line) {
    trace_.errorLine(line);
    std::cerr << line << '\n';
}

namespace {

// The key goes in unescaped, so it must be a plain literal without quotes or backslashes.
void pair(std::string& out, const char* key, double a, double b) {
    out += '"';
    out += key;
    out += "\":[";
    appendJsonNumber(out, a);
    out += ',';
    appendJsonNumber(out, b);
    out += ']';
}

// "key":[x,y,w,h]
void rect(std::string& out, const char* key, const eng::Rect& r) {
    out += '"';
    out += key;
    out += "\":[";
    const float parts[4] = {r.minX(), r.minY(), r.size.width, r.size.height};
    for (int i = 0; i < 4; ++i) {
        out += i ? "," : "";
        appendJsonNumber(out, parts[i]);
    }
    out += ']';
}

// Writes the node, then calls itself for the children, so the JSON nests as deep as the tree.
void dumpNode(std::string& out, const eng::Node& node) {
    out += "{\"type\":";
    appendJsonString(out, node.typeName());
    out += ",\"tag\":" + std::to_string(node.tag()) + ",\"z\":" + std::to_string(node.zOrder()) + ',';
    pair(out, "pos", node.position().x, node.position().y);
    out += ',';
    pair(out, "anchor", node.anchorPoint().x, node.anchorPoint().y);
    out += ',';
    pair(out, "scale", node.scaleX(), node.scaleY());
    out += ",\"rot\":";
    appendJsonNumber(out, node.rotation());
    out += ',';
    pair(out, "size", node.contentSize().width, node.contentSize().height);
    out += std::string(",\"visible\":") + (node.isVisible() ? "true" : "false");
    out += ",\"opacity\":" + std::to_string(node.opacity());
    const eng::Color3B c = node.color();
    out += ",\"color\":[" + std::to_string(c.r) + ',' + std::to_string(c.g) + ',' + std::to_string(c.b) + ']';
    out += ",\"image\":";
    const auto* label = dynamic_cast<const eng::Label*>(&node);
    const auto* sprite = dynamic_cast<const eng::Sprite*>(&node);
    const auto* item = dynamic_cast<const eng::MenuItemImage*>(&node);
    // A node that passes both the Sprite and the Label casts counts as a label: its image is null
    // and its text is filled in.
    if (item || (sprite && !label)) {
        appendJsonString(out, imageShownBy(node));
    } else {
        out += "null";
    }
    out += ",\"text\":";
    if (label) {
        appendJsonString(out, label->string());
    } else {
        out += "null";
    }
    // A node that is no sprite has no flip state and gets [false,false], so the field is present
    // for all nodes.
    const bool fx = sprite && sprite->isFlipX();
    const bool fy = sprite && sprite->isFlipY();
    out += std::string(",\"flip\":[") + (fx ? "true" : "false") + ',' + (fy ? "true" : "false") + ']';
    out += ",\"actions\":" + std::to_string(node.numberOfRunningActions());
    out += ',';
    rect(out, "bbox", node.boundingBox());
    out += ',';
    rect(out, "world", worldBox(node));
    out += ",\"children\":[";
    bool first = true;
    for (const auto& child : node.children()) {
        out += first ? "" : ",";
        first = false;
        dumpNode(out, *child);
    }
    out += "]}";
}

}  // namespace

// The order of the casts decides the answer: a label must be caught before the Sprite cast, or it
// would report an image.
std::string imageShownBy(const eng::Node& node) {
    if (const auto* item = dynamic_cast<const eng::MenuItemImage*>(&node)) {
        return item->imageName();
    }
    if (dynamic_cast<const eng::Label*>(&node)) {
        return {};
    }
    if (const auto* sprite = dynamic_cast<const eng::Sprite*>(&node)) {
        return sprite->imageName();
    }
    return {};
}

namespace {

// A hidden node ends the walk for its whole subtree. The first loop stops at the first child whose
// z is not negative, so it relies on children being sorted by z. With children at z -1, 0 and 2
// the order is: child -1, the node itself, child 0, child 2.
void collectShowing(const eng::Node& node, const std::string& image, std::vector<const eng::Node*>& out) {
    if (!node.isVisible()) {
        return;
    }
    const auto& children = node.children();
    auto child = children.begin();
    for (; child != children.end() && (*child)->zOrder() < 0; ++child) {
        collectShowing(**child, image, out);
    }
    const std::string shown = imageShownBy(node);
    if (image.empty() ? !shown.empty() : shown == image) {
        out.push_back(&node);
    }
    for (; child != children.end(); ++child) {
        collectShowing(**child, image, out);
    }
}

}  // namespace

// The pointers are borrowed from the tree and hold only while its nodes live. Later entries are
// drawn over earlier ones, so the topmost match is the last.
std::vector<const eng::Node*> nodesShowing(const eng::Node& root, const std::string& image) {
    std::vector<const eng::Node*> out;
    collectShowing(root, image, out);
    return out;
}

// The box starts at the node's own origin, not at its position, because the position comes in with
// the transform.
eng::Rect worldBox(const eng::Node& node) {
    return node.nodeToWorldTransform().apply(eng::Rect{{0, 0}, node.contentSize()});
}

std::string dumpSceneJson(const eng::Node& root) {
    std::string out;
    dumpNode(out, root);
    out += '\n';
    return out;
}

}  // namespace host
