#pragma once
// The two facades every object has: motions (the object's own player) and animations (its controller),
// each applied to the object and then to its whole subtree, with queries over the subtree.

#include <memory>
#include <string>

class cGameObject;
class cMotionPlayer;

class cObjectMotion
{
public:
    explicit cObjectMotion(cGameObject* owner);
    ~cObjectMotion();
    cObjectMotion(const cObjectMotion&) = delete;
    cObjectMotion& operator=(const cObjectMotion&) = delete;

    cMotionPlayer* GetPlayer() const { return m_player.get(); }
    // A new player for the named motion, made even when the resource is missing (it then plays nothing).
    void SetMotion(const std::string& motion);

    void Play(const std::string& clip);
    void Stop();
    void Resume();
    void SetLoop(const std::string& clip, bool loop);
    void SetLength(const std::string& clip, float seconds);
    void SetDirection(bool forward);
    void SetBasePose(bool recursive);
    void StopIfCurrent(const std::string& clip);
    void ResumeIfCurrent(const std::string& clip);
    void SetDirectionIfCurrent(const std::string& clip, bool forward);
    void SetTimeIfCurrent(const std::string& clip, float seconds);
    void SetOwnTimeIfCurrent(const std::string& clip, float seconds);

    bool IsAnyPlaying() const;
    bool IsPlaying(const std::string& clip) const;
    bool IsLoopingCurrent(const std::string& clip) const;
    bool IsCurrent(const std::string& clip) const;
    float GetLength(const std::string& clip) const;
    float GetCurrentLength() const;
    float GetTime() const;
    float GetTimeIfCurrent(const std::string& clip) const;
    float GetOwnTime() const;
    // The key time the object's own player last passed; 0 without a player or motion.
    float GetCurrentKeyTime() const;
    std::string GetCurrentName() const;

private:
    cGameObject* m_owner;
    std::unique_ptr<cMotionPlayer> m_player;
};

class cObjectAnimation
{
public:
    explicit cObjectAnimation(cGameObject* owner) : m_owner(owner) {}

    void Play(const std::string& name);
    void Stop();
    void Resume();
    void SetLoop(const std::string& name, bool loop);
    void SetSpeed(const std::string& name, float speed);
    void SetTimeFraction(float fraction);
    void StopIfCurrent(const std::string& name);
    void ResumeIfCurrent(const std::string& name);
    void SetTimeFractionIfCurrent(const std::string& name, float fraction);
    void SetOwnTimeFractionIfCurrent(const std::string& name, float fraction);

    bool IsAnyPlaying() const;
    bool IsPlaying(const std::string& name) const;
    bool IsLoopingPlaying(const std::string& name) const;
    float GetPlayingLength() const;
    float GetPlayingTime() const;
    float GetLength(const std::string& name) const;
    float GetTime(const std::string& name) const;
    const std::string& GetCurrentName() const;

private:
    cGameObject* m_owner;
    std::string m_emptyName;
};
