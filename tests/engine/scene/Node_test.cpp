#include "engine/scene/Node.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/actions/CompositeActions.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/IntervalActions.hpp"
#include "engine/scene/Layer.hpp"
#include "tests/engine/EngineTest.hpp"

namespace eng {
namespace {

using test::EngineTest;

void expectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

/// Records its life-cycle calls into a shared list.
class Probe : public Node {
public:
    explicit Probe(std::string name, std::vector<std::string>* calls)
        : name_(std::move(name)), calls_(calls) {}
    void onEnter() override {
        Node::onEnter();
        calls_->push_back(name_ + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        calls_->push_back(name_ + ".entered");
    }
    void onExit() override {
        Node::onExit();
        calls_->push_back(name_ + ".exit");
    }
    void cleanup() override {
        Node::cleanup();
        calls_->push_back(name_ + ".cleanup");
    }

private:
    std::string name_;
    std::vector<std::string>* calls_;
};

class NodeTest : public EngineTest {};

TEST_F(NodeTest, TransformPlacesTheAnchorAtThePositionAndScalesAndRotatesAboutIt) {
    Ptr<Node> node = Node::create();
    node->setContentSize({100, 50});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(200, 300);
    node->setScale(2, 3);
    node->setRotation(90);  // clockwise
    const AffineTransform t = node->nodeToParentTransform();
    expectNear(t.apply(Vec2{50, 25}), {200, 300});
    // The right-hand edge midpoint: 50 points right of the anchor, ×2, turned clockwise → down.
    expectNear(t.apply(Vec2{100, 25}), {200, 200});
    // The top edge midpoint: 25 up, ×3, turned clockwise → right.
    expectNear(t.apply(Vec2{50, 50}), {275, 300});
    const Rect box = node->boundingBox();
    expectNear(box.origin, {125, 200});
    EXPECT_NEAR(box.size.width, 150, 1e-3);
    EXPECT_NEAR(box.size.height, 200, 1e-3);
}

TEST_F(NodeTest, ALayerIsPlacedByItsLowerLeftCornerButScalesAboutItsCentre) {
    Ptr<Layer> layer = Layer::create();
    EXPECT_EQ(layer->contentSize(), Size(320, 480));
    layer->setPosition(10, 20);
    expectNear(layer->nodeToParentTransform().apply(Vec2{0, 0}), {10, 20});
    layer->setScale(0.5f);
    // The centre stays put: (10 + 160, 20 + 240).
    expectNear(layer->nodeToParentTransform().apply(Vec2{160, 240}), {170, 260});
    expectNear(layer->nodeToParentTransform().apply(Vec2{0, 0}), {90, 140});
}

TEST_F(NodeTest, ANodeScaledToZeroHasAnEmptyBoxThatNothingHits) {
    Ptr<Node> node = Node::create();
    node->setContentSize({80, 80});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(100, 100);
    for (Vec2 scale : {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 0}}) {
        node->setScale(scale.x, scale.y);
        const Rect box = node->boundingBox();
        EXPECT_TRUE(box.isEmpty());
        EXPECT_FALSE(box.contains({100, 100}));
        EXPECT_FALSE(box.intersects({0, 0, 320, 480}));
        EXPECT_TRUE(std::isnan(node->convertToNodeSpace({100, 100}).x));
    }
}

TEST_F(NodeTest, WorldTransformChainsThroughEveryAncestor) {
    Ptr<Node> root = Node::create();
    Ptr<Node> mid = Node::create();
    Ptr<Node> leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setPosition(100, 0);
    mid->setScale(2);
    mid->setRotation(180);
    leaf->setPosition(10, 5);
    expectNear(leaf->convertToWorldSpace({0, 0}), {80, -10});
    expectNear(leaf->convertToNodeSpace({80, -10}), {0, 0});
    expectNear(leaf->convertToNodeSpace({78, -10}), {1, 0});
}

TEST_F(NodeTest, ChildrenSortByZOrderAndKeepTheirOrderOfArrival) {
    Ptr<Node> parent = Node::create();
    auto child = [&](int z, int tag) {
        Ptr<Node> c = Node::create();
        parent->addChild(c, z, tag);
        return c;
    };
    child(5, 1);
    child(-1, 2);
    child(5, 3);
    child(0, 4);
    Ptr<Node> moved = child(0, 5);
    auto tags = [&] {
        std::vector<int> out;
        for (const auto& c : parent->children()) {
            out.push_back(c->tag());
        }
        return out;
    };
    EXPECT_EQ(tags(), (std::vector<int>{2, 4, 5, 1, 3}));
    parent->reorderChild(moved.get(), 5);
    EXPECT_EQ(tags(), (std::vector<int>{2, 4, 1, 3, 5}));
    EXPECT_EQ(parent->getChildByTag(3)->zOrder(), 5);
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
}

TEST_F(NodeTest, ATagLookupFindsTheFirstChildWithTheTagThroughAddsRemovalsRetagsAndReorders) {
    Ptr<Node> parent = Node::create();
    std::vector<Ptr<Node>> loose;  // nodes out of the tree, tagged or not
    std::mt19937 random(29);
    const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    const auto someTag = [&] { return static_cast<int>(random() % 6) - 1; };  // kNoTag, 0 … 4
    for (int step = 0; step < 2000; ++step) {
        const std::size_t children = parent->childCount();
        switch (random() % 6) {
            case 0:
            case 1: {
                Ptr<Node> n = loose.empty() ? Node::create() : loose.back();
                if (!loose.empty()) {
                    loose.pop_back();
                }
                const auto z = static_cast<int>(random() % 3);  // one draw a statement: the same
                parent->addChild(n, z, someTag());              // sequence on every compiler
                break;
            }
            case 2:
                if (children > 0) {
                    loose.push_back(parent->children()[pick(children)]);
                    parent->removeChild(loose.back().get());
                }
                break;
            case 3:
                if (children > 0) {
                    parent->children()[pick(children)]->setTag(someTag());
                } else if (!loose.empty()) {
                    loose.back()->setTag(someTag());  // out of the tree, then added with it
                }
                break;
            case 4:
                if (children > 0) {
                    Node* child = parent->children()[pick(children)].get();
                    parent->reorderChild(child, static_cast<int>(random() % 3));
                }
                break;
            default:
                if (random() % 50 == 0) {
                    parent->removeAllChildren();
                } else if (children > 0) {
                    parent->removeChildByTag(parent->children()[pick(children)]->tag());
                }
                break;
        }
        for (int tag = -1; tag < 6; ++tag) {
            const Node* first = nullptr;
            for (const Ptr<Node>& c : parent->children()) {
                if (c->tag() == tag) {
                    first = c.get();
                    break;
                }
            }
            ASSERT_EQ(parent->getChildByTag(tag), first) << "tag " << tag << " at step " << step;
        }
    }
}

TEST_F(NodeTest, AddingANodeThatHasAParentOrWouldMakeACycleIsRefused) {
    Ptr<Node> a = Node::create();
    Ptr<Node> b = Node::create();
    a->addChild(b);
    Ptr<Node> other = Node::create();
    other->addChild(b);
    EXPECT_EQ(b->parent(), a.get());
    b->addChild(a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->childCount(), 0u);
    EXPECT_EQ(log().errorLines.size(), 2u);
}

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtreeAndLateChildrenEnterAtOnce) {
    std::vector<std::string> calls;
    Scene& scene = startScene();
    Ptr<Probe> parent = make<Probe>("parent", &calls);
    parent->addChild(make<Probe>("child", &calls));
    scene.addChild(parent);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"child.enter", "parent.enter", "child.entered", "parent.entered"}));
    calls.clear();
    parent->addChild(make<Probe>("late", &calls));
    EXPECT_EQ(calls, (std::vector<std::string>{"late.enter", "late.entered"}));
    calls.clear();
    parent->removeFromParent();
    EXPECT_EQ(calls, (std::vector<std::string>{"child.exit", "late.exit", "parent.exit", "child.cleanup",
                                               "late.cleanup", "parent.cleanup"}));
    EXPECT_FALSE(parent->isRunning());
}

TEST_F(NodeTest, RemovalWithCleanupStopsActionsAndTimersRemovalWithoutKeepsThemForLater) {
    Scene& scene = startScene();
    Ptr<Node> kept = Node::create();
    Ptr<Node> cleaned = Node::create();
    for (Node* n : {kept.get(), cleaned.get()}) {
        scene.addChild(n);
        n->runAction(MoveBy::create(1.0, {60, 0}));
        n->scheduleUpdate();
    }
    frames(30);
    kept->removeFromParent(false);
    cleaned->removeFromParent(true);
    EXPECT_EQ(cleaned->numberOfRunningActions(), 0u);
    EXPECT_FALSE(cleaned->isScheduled(&Node::update));
    EXPECT_EQ(kept->numberOfRunningActions(), 1u);
    EXPECT_TRUE(kept->isScheduled(&Node::update));

    frames(30);  // off stage: held still
    EXPECT_NEAR(kept->position().x, 30, 1e-3);
    scene.addChild(kept);
    frames(30);
    EXPECT_NEAR(kept->position().x, 60, 1e-3);
    EXPECT_NEAR(cleaned->position().x, 30, 1e-3);
}

TEST_F(NodeTest, ANodeThatRemovesItselfFromItsOwnCallbacksDoesNotCrash) {
    Scene& scene = startScene();
    struct SelfRemover : Node {
        void update(float) override {
            ++ticks;
            removeFromParent();
        }
        int ticks = 0;
    };
    Ptr<SelfRemover> byTimer = make<SelfRemover>();
    Node* byAction = Node::create().detach();
    scene.addChild(byTimer);
    byTimer->scheduleUpdate();
    scene.addChild(Ptr<Node>(byAction));
    byAction->release();  // the scene is now its only owner
    byAction->runAction(
        Sequence::create({DelayTime::create(0.1), CallFuncN::create([](Node* n) { n->removeFromParent(); }),
                          MoveBy::create(1, {10, 0})}));
    Ptr<Node> sibling = Node::create();
    scene.addChild(sibling);
    sibling->runAction(
        Sequence::create({DelayTime::create(0.2), CallFunc::create([&] { scene.removeAllChildren(); })}));
    frames(20);
    EXPECT_EQ(scene.childCount(), 0u);
    EXPECT_EQ(byTimer->ticks, 1);
    EXPECT_EQ(director().actionManager().targetCount(), 0u);
}

TEST_F(NodeTest, ChildrenAddedOrRemovedWhileEnteringAreHandledOnce) {
    std::vector<std::string> calls;
    struct Rearranger : Node {
        void onEnter() override {
            Node::onEnter();
            // Drop the next sibling and add a new child while the parent walks its children.
            if (Node* p = parent()) {
                p->removeChildByTag(2);
                p->addChild(Node::create(), 0, 3);
            }
        }
    };
    Ptr<Node> parent = Node::create();
    parent->addChild(make<Rearranger>(), 0, 1);
    parent->addChild(make<Probe>("dropped", &calls), 0, 2);
    startScene().addChild(parent);
    EXPECT_EQ(calls, (std::vector<std::string>{"dropped.cleanup"}))
        << "a child removed before its turn does not enter";
    ASSERT_NE(parent->getChildByTag(3), nullptr);
    EXPECT_TRUE(parent->getChildByTag(3)->isRunning());
}

struct Outer {
    struct Inner {};
    template <class T>
    struct Box {};
};
struct InConstructor {
    std::string name;
    InConstructor() {
        struct Local {};
        name = typeid(Local).name();
    }
};
// Local classes of a function whose parameters mangle with substitutions and template arguments,
// two of them of the same name (the second carries a number).
std::vector<std::string> localNames(const std::string&, const std::vector<std::vector<int>>&) {
    std::vector<std::string> names;
    {
        struct Twin {};
        names.push_back(typeid(Twin).name());
    }
    {
        struct Twin {};
        names.push_back(typeid(Twin).name());
    }
    return names;
}

TEST(ClassNameTest, IsTheClassOwnNameFromItsMangledName) {
    const std::vector<std::string> twins = localNames({}, {});
    const struct {
        std::string mangled;
        const char* name;
    } cases[] = {
        {typeid(Layer).name(), "Layer"},
        {typeid(Outer).name(), "Outer"},  // in this file's anonymous namespace
        {typeid(Outer::Inner).name(), "Inner"},
        {typeid(Outer::Box<Outer::Inner>).name(), "Box"},
        {typeid(Outer::Box<int[3]>).name(), "Box"},
        {InConstructor().name, "Local"},
        {twins[0], "Twin"},
        {twins[1], "Twin"},
        {"N3eng6Sprite", ""},   // never closed
        {"N3eng9SpriteE", ""},  // an identifier longer than what is left
        {"E", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(classNameOf(c.mangled), c.name) << c.mangled;
    }
}

TEST_F(NodeTest, TypeNameIsTheClassNameWithoutNamespace) {
    EXPECT_EQ(Node::create()->typeName(), "Node");
    EXPECT_EQ(Layer::create()->typeName(), "Layer");
    struct HelloWorld : Layer {};
    EXPECT_EQ(make<HelloWorld>()->typeName(), "HelloWorld");
}

}  // namespace
}  // namespace eng
