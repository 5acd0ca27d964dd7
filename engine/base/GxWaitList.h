#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace gx {

// The waits of worker threads for the main thread that are under way, and whether waits are cancelled:
// the main thread can then end every wait at once and have later ones end before they start, so that it
// may join the workers it would otherwise wait for. Wait is the state one worker waits on; its end()
// moves it on as failed (a wait already answered ignores it). The list's mutex is taken before no other
// lock, and waits are ended outside it.
template <class Wait>
class GxWaitList {
public:
    // False, adding nothing, while waits are cancelled.
    bool add(const std::shared_ptr<Wait>& wait) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_cancelled) {
            m_waits.push_back(wait);
        }
        return !m_cancelled;
    }

    void remove(const std::shared_ptr<Wait>& wait) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = std::find(m_waits.begin(), m_waits.end(), wait);
        if (found != m_waits.end()) {
            m_waits.erase(found);
        }
    }

    // Ends every wait under way and refuses new ones until resume.
    void cancel() {
        std::vector<std::shared_ptr<Wait>> ended;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_cancelled = true;
            ended = m_waits;
        }
        // Outside the mutex: the main thread answering a wait holds the wait's own lock while it works.
        for (const std::shared_ptr<Wait>& wait : ended) {
            wait->end();
        }
    }

    void resume() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cancelled = false;
    }

private:
    std::mutex m_mutex;
    std::vector<std::shared_ptr<Wait>> m_waits;
    bool m_cancelled = false;
};

}  // namespace gx
