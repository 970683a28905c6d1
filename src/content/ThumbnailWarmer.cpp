#include "content/ThumbnailWarmer.h"

#include <array>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "content/Decals.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"

namespace tv::content {

namespace {
// The finishes first: their grids are the ones whose cold opening costs most.
constexpr std::array<DecalKind, kDecalKindCount> kOrder = {DecalKind::Hologram, DecalKind::Camouflage,
                                                           DecalKind::ProCamouflage, DecalKind::Sticker};
}  // namespace

struct ThumbnailWarmer::Ahead {
    struct Job {
        int index;
        DecalEntry entry;  // a copy: the worker touches nothing shared
        bool needsPicture;
    };
    struct Drawn {
        DecalKind kind;
        int index;
        Image image;
    };
    std::vector<Job> jobs;  // in order; the worker draws those that need a picture
    std::size_t next = 0;   // the main thread's place in `jobs`
    std::mutex mutex;
    std::deque<Drawn> ready;
    std::atomic<bool> stop{false};
    std::thread worker;

    void Run() {
        for (const Job& j : jobs) {
            if (stop) return;
            if (!j.needsPicture) continue;
            Image img = DrawDecal(j.entry);
            std::lock_guard lock(mutex);
            ready.push_back({j.entry.kind, j.index, std::move(img)});
        }
    }
    void Join() {
        stop = true;
        if (worker.joinable()) worker.join();
    }
};

ThumbnailWarmer::ThumbnailWarmer() = default;

ThumbnailWarmer::~ThumbnailWarmer() {
    if (ahead_) ahead_->Join();
}

void ThumbnailWarmer::OnDestroy() {
    if (ahead_) ahead_->Join();
}

void ThumbnailWarmer::Update() {
    if (done_) return;
    DecalCatalogue& catalogue = DecalCatalogue::Get();
    // A size the catalogue refuses has nothing to warm.
    if (!ahead_ &&
        (thumbnailPx < 8 || thumbnailPx > 512 || (!evenHeadless && !Renderer::Get().hasContext()))) {
        done_ = true;
        Destroy(*this);
        return;
    }
    if (!ahead_) {
        ahead_ = std::make_unique<Ahead>();
        for (DecalKind kind : kOrder)
            for (int i = 0; i < catalogue.Count(kind); ++i)
                ahead_->jobs.push_back({i, *catalogue.Find(kind, i), !catalogue.HasTexture(kind, i)});
        ahead_->worker = std::thread([a = ahead_.get()] { a->Run(); });
    }
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto budget = std::chrono::duration<double, std::milli>(budgetMsPerFrame);
    Ahead& a = *ahead_;
    // At least one a frame when one is ready, so that a tiny budget still finishes.
    bool madeOne = false;
    while (a.next < a.jobs.size()) {
        if (madeOne && Clock::now() - start >= budget) return;
        const Ahead::Job& job = a.jobs[a.next];
        const DecalKind kind = job.entry.kind;
        // The pictures come in the jobs' order; one drawn meanwhile by a grid is simply dropped.
        if (job.needsPicture && !catalogue.HasTexture(kind, job.index)) {
            std::unique_lock lock(a.mutex);
            if (a.ready.empty()) return;  // not drawn yet: next frame
            Ahead::Drawn d = std::move(a.ready.front());
            a.ready.pop_front();
            lock.unlock();
            catalogue.AdoptTexture(d.kind, d.index, std::move(d.image));
        } else if (job.needsPicture) {
            std::lock_guard lock(a.mutex);
            if (a.ready.empty()) return;
            a.ready.pop_front();
        }
        if (catalogue.GetThumbnail(kind, job.index, thumbnailPx)) ++drawn_;
        Renderer::Get().UploadTexture(catalogue.GetTexture(kind, job.index));
        ++a.next;
        madeOne = true;
    }
    a.Join();
    done_ = true;
    Destroy(*this);
}

}  // namespace tv::content
