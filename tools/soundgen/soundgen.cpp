// Makes every sound of the game from nothing but arithmetic: weapon shots,
// explosions, reloads, footsteps, hits, interface clicks and chimes, and one
// looping music track per place. Reads the clip catalogue and writes, for
// each clip, a 16-bit mono WAV file at the clip's file path under
// Audio/Generated/ with the extension .wav:
//
//   soundgen [content folder]      (default: content)
//
// Every sound is drawn from a generator seeded by its name, so a run makes
// the same files byte for byte. A clip the program has no recipe for is
// named on the error stream and the program ends with 1.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Every buffer holds samples at this rate and carries no rate of its own, so each conversion
// between seconds and samples must use it. It is also the rate written in the WAV header. Nothing
// above half of it, 11025 Hz, can be represented.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

// A small, fast generator (xorshift64*), seeded per sound.
class Noise {
 public:
  // A state of zero would stay zero through the shifts below and every draw would be 0, so a zero
  // seed is swapped for a fixed non-zero one.
  explicit Noise(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
  double Uniform() {  // [0, 1)
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    // The top 53 bits of the product are divided by 2^53. A double holds 53 bits exactly, so the
    // result can be 0 but never reaches 1.
    return static_cast<double>((state_ * 2685821657736338717ull) >> 11) / 9007199254740992.0;
  }
  double White() { return Uniform() * 2.0 - 1.0; }
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

 private:
  std::uint64_t state_;
};

// The result depends on the bytes of the name alone, which std::hash does not promise from one
// library to the next. Renaming a clip therefore changes its seed, and with it whatever its recipe
// draws. The unsigned char keeps bytes above 127 from being sign-extended before the xor.
std::uint64_t Hash(const std::string& s) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Fractions of a sample are dropped, and the result is at least 1 even for 0 seconds, so a buffer
// sized with it is never empty. For example, 0.5 s gives 11025.
int Samples(double seconds) {
  return std::max(1, static_cast<int>(seconds * kRate));
}

// One-pole filters.
class LowPass {
 public:
  // Each step covers the share `a` of the distance between the last output and the input; at a
  // cutoff of 2500 Hz that is about 0.51. The cutoff comes in with every sample so that callers
  // can sweep it. The output is remembered between calls, so each signal needs a filter object of
  // its own.
  double Step(double x, double cutoff) {
    const double a = 1.0 - std::exp(-2.0 * kPi * cutoff / kRate);
    y_ += a * (x - y_);
    return y_;
  }

 private:
  double y_ = 0.0;
};

class HighPass {
 public:
  // What the low-pass would keep is taken away from the input, leaving the part above the cutoff.
  double Step(double x, double cutoff) { return x - low_.Step(x, cutoff); }

 private:
  LowPass low_;
};

// A resonant band-pass (state-variable filter).
class BandPass {
 public:
  double Step(double x, double centre, double q) {
    // The centre is held to 0.45 of the sample rate, 9922.5 Hz, which keeps the sine's argument
    // below a quarter turn, where the coefficient still rises with the frequency.
    const double f = 2.0 * std::sin(kPi * std::min(centre, kRate * 0.45) / kRate);
    // The order matters: `low_` moves on with the previous sample's `band_`, then `high` is taken
    // from the new `low_`, and only then does `band_` change. Dividing by `q` sets the damping, so
    // a larger `q` rings longer around a narrower band and zero is not allowed.
    low_ += f * band_;
    const double high = x - low_ - band_ / q;
    band_ += f * high;
    return band_;
  }

 private:
  double low_ = 0.0;
  double band_ = 0.0;
};

// A small room: four combs and two all-passes (Schroeder's reverberator).
Buffer Reverb(const Buffer& dry, double seconds, double mix, double decay) {
  // The result is longer than the input by `seconds`, to hold the tail. Callers that need a fixed
  // length cut it afterwards, and Music folds the tail back to the start.
  Buffer out(dry.size() + static_cast<size_t>(Samples(seconds)), 0.0f);
  const int combs[4] = {1116, 1188, 1277, 1356};
  const int passes[2] = {225, 556};
  Buffer wet(out.size(), 0.0f);
  for (int c : combs) {
    // The delays are stated for 44100 Hz and scaled to kRate: 1116 becomes 558 samples, about 25
    // ms. Their lengths differ so that the echoes of the four combs do not fall together.
    const int d = c * kRate / 44100;
    std::vector<double> line(static_cast<size_t>(d), 0.0);
    size_t at = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      const double x = i < dry.size() ? dry[i] : 0.0;
      // The slot is read before it is overwritten, so it holds what went in `d` samples ago.
      // Writing back `y * decay` makes the echoes repeat: with 0.78 they come at 1, 0.78, 0.61 and
      // so on. `decay` must stay below 1 or they would never die away.
      const double y = line[at];
      line[at] = x + y * decay;
      at = (at + 1) % line.size();
      // A quarter from each of the four combs keeps their sum near the level of a single one.
      wet[i] += static_cast<float>(y * 0.25);
    }
  }
  // The two stages run one after the other in place, so the second works on the first one's
  // output. Each spreads an echo into a closer train of smaller ones, which hides the regular beat
  // of the combs.
  for (int p : passes) {
    const int d = p * kRate / 44100;
    std::vector<double> line(static_cast<size_t>(d), 0.0);
    size_t at = 0;
    for (auto& s : wet) {
      const double buffered = line[at];
      const double y = -s + buffered;
      line[at] = s + buffered * 0.5;
      at = (at + 1) % line.size();
      s = static_cast<float>(y);
    }
  }
  // The dry sound stays at full level and `mix` scales only the echoes. The first echo arrives
  // after the shortest comb delay, so the attack of the dry sound is left sharp.
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = (i < dry.size() ? dry[i] : 0.0f) + static_cast<float>(mix) * wet[i];
  return out;
}

// The target grows to fit, so a recipe may start from an empty buffer and a late part may lengthen
// the sound. Sums may go beyond 1 here, because Finish scales the whole sound at the end.
void Mix(Buffer& into, const Buffer& add, double at, double gain = 1.0) {
  const auto start = static_cast<size_t>(std::max(0, Samples(at)));
  if (into.size() < start + add.size()) into.resize(start + add.size(), 0.0f);
  for (size_t i = 0; i < add.size(); ++i) into[start + i] += static_cast<float>(add[i] * gain);
}

// Scales to a peak of `peak`, with short fades at both ends against clicks
// (unless it loops).
void Finish(Buffer& b, double peak, bool loops) {
  float top = 0.0f;
  for (float s : b) top = std::max(top, std::abs(s));
  // A silent buffer has no peak to divide by and is left as it is.
  if (top > 0.0f)
    for (float& s : b) s *= static_cast<float>(peak / top);
  if (loops) return;  // its end runs into its start
  // A millisecond in keeps the attack of a shot; a few out end it cleanly.
  const int in = std::min<int>(static_cast<int>(b.size()) / 4, Samples(0.001));
  // Capping each fade at a quarter of the buffer keeps the two from overlapping in very short
  // sounds. Otherwise they are 22 samples in and 88 out. A buffer of fewer than four samples gets
  // lengths of 0, so the loops and their divisions are skipped.
  const int out = std::min<int>(static_cast<int>(b.size()) / 4, Samples(0.004));
  for (int i = 0; i < in; ++i)
    b[static_cast<size_t>(i)] *= static_cast<float>(i) / static_cast<float>(in);
  for (int i = 0; i < out; ++i)
    b[b.size() - 1 - static_cast<size_t>(i)] *= static_cast<float>(i) / static_cast<float>(out);
}

// ---- building blocks ---------------------------------------------------------

// Noise through a low-pass that sweeps from `from` to `to` Hz, decaying with
// time constant `tau` seconds.
Buffer NoiseBurst(Noise& n, double seconds, double tau, double from, double to,
                  double attack = 0.001) {
  Buffer b(static_cast<size_t>(Samples(seconds)));
  LowPass lp;
  LowPass lp2;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The sweep is slower than the loudness decay by half again, so the noise is still darkening
    // as it fades. With 5000 to 700 Hz and a `tau` of 0.035, the cutoff has come down to about
    // 2280 Hz after 0.0525 s.
    const double cutoff = to + (from - to) * std::exp(-t / (tau * 1.5));
    const double env = std::min(1.0, t / attack) * std::exp(-t / tau);
    // Two filters in series cut twice as steeply above the cutoff as one would. They must be
    // separate objects, since each remembers its own last output.
    b[i] = static_cast<float>(lp2.Step(lp.Step(n.White(), cutoff), cutoff) * env);
  }
  return b;
}

// A sine whose pitch falls from `from` to `to` Hz: the thump of a shot, a kick drum.
Buffer Thump(double seconds, double tau, double from, double to, double drop = 0.03) {
  Buffer b(static_cast<size_t>(Samples(seconds)));
  double phase = 0.0;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double f = to + (from - to) * std::exp(-t / drop);
    // The phase is summed step by step because the frequency changes with every sample; working
    // out the sine from `f * t` would bend the pitch wrongly. From 150 to 50 Hz with a drop of
    // 0.02, the pitch is about 87 Hz after 20 ms.
    phase += 2.0 * kPi * f / kRate;
    b[i] = static_cast<float>(std::sin(phase) * std::exp(-t / tau) * std::min(1.0, t / 0.0015));
  }
  return b;
}

// A bright crack: high-passed noise, very short.
Buffer Crack(Noise& n, double tau, double cutoff = 2500.0) {
  // Six time constants bring the decay down to about 0.25 percent, so stopping there is not heard.
  // A `tau` of 0.004 gives 529 samples.
  Buffer b(static_cast<size_t>(Samples(tau * 6)));
  HighPass hp;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    b[i] = static_cast<float>(hp.Step(n.White(), cutoff) * std::exp(-t / tau));
  }
  return b;
}

// Inharmonic partials with fast decay: metal struck (bolts, keys, helmets).
Buffer Metal(Noise& n, double seconds, double base, double tau, int partials = 5) {
  Buffer b(static_cast<size_t>(Samples(seconds)));
  // The first five ratios rise, and the last two are used only when six or more partials are asked
  // for. Beyond seven the list starts again.
  const double ratios[7] = {1.0, 2.76, 5.40, 8.93, 13.3, 3.7, 6.9};
  for (int p = 0; p < partials; ++p) {
    // Each partial is detuned by up to 2 percent with a draw of its own, so two strikes with the
    // same settings do not ring alike.
    const double f = base * ratios[p % 7] * n.Range(0.98, 1.02);
    // Higher partials are quieter and die sooner. The fifth starts at about 0.26 of the first
    // one's level and has its `tau` divided by 2.6.
    const double amp = 1.0 / (1.0 + p * 0.7);
    const double decay = tau / (1.0 + p * 0.4);
    for (size_t i = 0; i < b.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      b[i] += static_cast<float>(amp * std::sin(2.0 * kPi * f * t) * std::exp(-t / decay));
    }
  }
  Mix(b, Crack(n, 0.002, 3000.0), 0.0, 0.6);
  return b;
}

enum class Wave { Sine, Triangle, Square, Saw };

// The phase is counted in cycles, not radians, so callers add `f / kRate` per sample. Only the
// fraction is used, so the phase may grow without being wrapped.
double Oscillator(Wave w, double phase) {
  const double x = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine:
      return std::sin(2.0 * kPi * x);
    case Wave::Triangle:
      return 4.0 * std::abs(x - 0.5) - 1.0;
    case Wave::Square:
      return x < 0.5 ? 1.0 : -1.0;
    case Wave::Saw:
      return 2.0 * x - 1.0;
  }
  return 0.0;
}

// A note with an attack and an exponential release, optionally softened by
// a low-pass and given a vibrato.
Buffer Tone(Wave w, double freq, double seconds, double attack, double tau, double cutoff = 0.0,
            double vibrato = 0.0) {
  Buffer b(static_cast<size_t>(Samples(seconds)));
  double phase = 0.0;
  LowPass lp;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The vibrato is a fraction of the frequency, swinging 5.5 times a second and growing to full
    // depth over 0.3 s so that the note starts steady. A value of 0.006 moves 440 Hz by about 2.6
    // Hz each way.
    const double f =
        freq * (1.0 + vibrato * std::sin(2.0 * kPi * 5.5 * t) * std::min(1.0, t / 0.3));
    phase += f / kRate;
    double s = Oscillator(w, phase);
    // A cutoff of 0, the default, means no filter at all.
    if (cutoff > 0.0) s = lp.Step(s, cutoff);
    // The decay starts counting only once the attack is over, so the note reaches full level
    // first. The floor on `attack` prevents a division by zero.
    const double env =
        std::min(1.0, t / std::max(attack, 1e-4)) * std::exp(-std::max(0.0, t - attack) / tau);
    b[i] = static_cast<float>(s * env);
  }
  return b;
}

// A pitch glide (whooshes, slides).
Buffer Glide(Wave w, double from, double to, double seconds, double attack, double release) {
  Buffer b(static_cast<size_t>(Samples(seconds)));
  double phase = 0.0;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double k = t / seconds;
    // The pitch moves by equal ratios in equal times, which the ear takes as an even slide.
    // Halfway from 900 to 70 Hz it is at about 251 Hz, not 485. Both ends must be above zero.
    const double f = from * std::pow(to / from, k);
    phase += f / kRate;
    const double env = std::min(1.0, t / attack) * std::min(1.0, (seconds - t) / release);
    b[i] = static_cast<float>(Oscillator(w, phase) * env);
  }
  return b;
}

double Note(int midi) {
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A voice's grunt: a buzz through two formants, its pitch falling.
Buffer Grunt(Noise& n, double seconds, double pitch, double f1, double f2) {
  Buffer b(static_cast<size_t>(Samples(seconds)));
  BandPass a;
  BandPass c;
  double phase = 0.0;
  // Drawn once, this shifts the whole grunt by up to 10 percent and sets apart grunts made with
  // the same pitch.
  const double wobble = n.Range(0.9, 1.1);
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The pitch slides from 1.15 to 0.8 of its nominal value: 150 Hz goes from 172.5 down to 120
    // before the wobble.
    const double f = pitch * (1.15 - 0.35 * t / seconds) * wobble;
    phase += f / kRate;
    const double src = Oscillator(Wave::Saw, phase) + 0.15 * n.White();
    // The base is held at zero or above because a negative number raised to 1.5 is not a number,
    // and one such sample would spoil the peak search or the output.
    const double env = std::min(1.0, t / 0.03) * std::pow(std::max(0.0, 1.0 - t / seconds), 1.5);
    b[i] = static_cast<float>((a.Step(src, f1, 4.0) + 0.6 * c.Step(src, f2, 6.0)) * env);
  }
  return b;
}

// ---- recipes -----------------------------------------------------------------

struct Shot {
  // Times are in seconds and frequencies in Hz. The recipes fill these by position, so changing
  // the order here silently changes every weapon.
  double bodyTau, bodyFrom, bodyTo, thumpHz, thumpTau, crackTau, room, length;
};

Buffer Gunshot(Noise& n, const Shot& s) {
  // One draw scales both the noise's starting cutoff and the thump, so they shift together. The
  // parts draw from the same generator in turn; adding or moving a draw changes everything drawn
  // after it.
  const double pitch = n.Range(0.94, 1.06);
  Buffer b = NoiseBurst(n, s.length, s.bodyTau, s.bodyFrom * pitch, s.bodyTo);
  Mix(b, Thump(s.length, s.thumpTau, s.thumpHz * 2.2 * pitch, s.thumpHz * pitch), 0.0, 0.9);
  Mix(b, Crack(n, s.crackTau), 0.0, 0.7);
  Buffer out = Reverb(b, s.room, 0.35, 0.78);
  // The room's tail is cut back to the shot's own length. For the SMG, 0.26 s of shot and 0.2 s of
  // tail come back to 0.26 s, and the fade in Finish softens the cut.
  out.resize(static_cast<size_t>(Samples(s.length)));
  return out;
}

Buffer Explosion(Noise& n, double length, double tau, double bass) {
  Buffer b = NoiseBurst(n, length, tau, 1800.0, 160.0, 0.004);
  Mix(b, Thump(length, tau * 0.8, bass * 2.5, bass, 0.08), 0.0, 1.2);
  // Debris: scattered crackles as it settles.
  for (int i = 0; i < 40; ++i) {
    // The crackles fall between 0.05 s and 70 percent of the length, and fade with the blast's own
    // `tau`: one landing at `tau` plays at 0.25 * 0.37, about 0.09.
    const double at = n.Range(0.05, length * 0.7);
    Mix(b, Crack(n, n.Range(0.002, 0.006), n.Range(1200, 3500)), at, 0.25 * std::exp(-at / tau));
  }
  Buffer out = Reverb(b, length * 0.5, 0.45, 0.82);
  out.resize(static_cast<size_t>(Samples(length)));
  return out;
}

Buffer Footstep(Noise& n) {
  Buffer b = NoiseBurst(n, 0.3, 0.035, 900, 180, 0.003);
  for (int i = 0; i < 6; ++i)
    Mix(b, Crack(n, n.Range(0.002, 0.005), 2000), n.Range(0.0, 0.05), 0.15);  // grit
  Mix(b, Thump(0.2, 0.04, 140, 70), 0.0, 0.5);
  return b;
}

Buffer HitBody(Noise& n) {
  Buffer b = NoiseBurst(n, 0.4, 0.05, 1400, 300, 0.001);
  Mix(b, Thump(0.4, 0.07, 260, 110, 0.02), 0.0, 0.9);
  Mix(b, Crack(n, 0.004, 1500), 0.0, 0.3);
  return b;
}

Buffer Click(Noise& n, double freq, double length) {
  // With a fifth of the length as time constant, the tone is down to about 0.7 percent when it
  // stops.
  Buffer b = Tone(Wave::Sine, freq, length, 0.0008, length / 5.0);
  Mix(b, Crack(n, 0.0015, 4000), 0.0, 0.5);
  return b;
}

Buffer Bolt(Noise& n, double length) {
  // A bolt pulled back and let go: a rasp then a clack.
  Buffer b(static_cast<size_t>(Samples(length)));
  BandPass bp;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double k = t / length;
    // The band climbs from 1500 to 4000 Hz over the pull, while the half sine brings the rasp up
    // from silence and back to it.
    b[i] = static_cast<float>(bp.Step(n.White(), 1500 + 2500 * k, 3.0) * std::sin(kPi * k) * 0.6);
  }
  // The clack starts just before the rasp ends and rings past `length`, so Mix extends the buffer.
  // A bolt of 0.18 s comes out at about 0.42 s, which callers must allow for.
  Mix(b, Metal(n, 0.25, 900, 0.05), length * 0.95, 0.9);
  return b;
}

Buffer ReloadSmg(Noise& n) {
  // The start times below are seconds on one timeline. The closing bolt ends at about 1.57 s, so
  // the sound keeps this length of 1.6 s.
  Buffer b(static_cast<size_t>(Samples(1.6)), 0.0f);
  Mix(b, Metal(n, 0.25, 1300, 0.04), 0.10, 0.7);           // magazine released
  Mix(b, NoiseBurst(n, 0.2, 0.05, 2000, 500), 0.18, 0.3);  // it slides out
  Mix(b, Metal(n, 0.3, 800, 0.06), 0.78, 1.0);             // new one seated
  Mix(b, Thump(0.2, 0.03, 200, 120), 0.78, 0.4);
  Mix(b, Bolt(n, 0.18), 1.15, 0.9);
  return b;
}

Buffer ReloadMachineGun(Noise& n) {
  Buffer b(static_cast<size_t>(Samples(2.2)), 0.0f);
  Mix(b, Metal(n, 0.4, 600, 0.08), 0.1, 1.0);  // cover thrown open
  for (int i = 0; i < 12; ++i)                 // the belt laid in, link by link
    Mix(b, Metal(n, 0.12, n.Range(1800, 2600), 0.015, 3), 0.55 + i * 0.055, 0.35);
  Mix(b, Metal(n, 0.5, 420, 0.1), 1.45, 1.2);  // cover slammed shut
  Mix(b, Thump(0.3, 0.06, 180, 90), 1.45, 0.6);
  // This bolt lasts about 0.49 s in all, so it carries the sound past the 2.2 s set above, to
  // about 2.29 s.
  Mix(b, Bolt(n, 0.25), 1.8, 0.9);
  return b;
}

Buffer Arpeggio(const std::vector<int>& notes, double step, double noteLength, Wave w, double tau,
                double cutoff = 0.0) {
  // Starting empty, the buffer grows with each note to (count - 1) * step + noteLength. Eight
  // notes at a step of 0.15 with a length of 0.35 make 1.4 s.
  Buffer b;
  for (size_t i = 0; i < notes.size(); ++i)
    Mix(b, Tone(w, Note(notes[i]), noteLength, 0.005, tau, cutoff), static_cast<double>(i) * step,
        1.0);
  return b;
}

Buffer Bell(int midi, double length) {
  Buffer b = Tone(Wave::Sine, Note(midi), length, 0.002, length / 3.5);
  // The overtones lie slightly off the whole multiples and fade faster than the ground note, so
  // the ring grows purer as it dies.
  Mix(b, Tone(Wave::Sine, Note(midi) * 2.01, length, 0.002, length / 6.0), 0.0, 0.35);
  Mix(b, Tone(Wave::Sine, Note(midi) * 3.02, length, 0.002, length / 9.0), 0.0, 0.15);
  return b;
}

Buffer Brass(int midi, double length) {
  Buffer b = Tone(Wave::Saw, Note(midi), length, 0.04, length * 0.7, 1800, 0.006);
  // The second voice is 0.3 percent sharp, so the two drift in and out of step: at 440 Hz, about
  // 1.3 times a second.
  Mix(b, Tone(Wave::Saw, Note(midi) * 1.003, length, 0.05, length * 0.7, 1500, 0.006), 0.0, 0.6);
  return b;
}

Buffer Snare(Noise& n, double gain = 1.0) {
  Buffer b = NoiseBurst(n, 0.2, 0.05, 6000, 2500, 0.001);
  Mix(b, Thump(0.15, 0.03, 330, 180, 0.01), 0.0, 0.5);
  for (auto& s : b) s *= static_cast<float>(gain);
  return b;
}

Buffer Fanfare(Noise& n, const std::vector<std::pair<int, double>>& melody, double beat,
               bool roll) {
  Buffer b;
  double at = 0.0;
  if (roll) {
    // Sixteen strokes swell from 0.3 to 0.9. The last starts at 0.675 s, just ahead of the melody
    // at 0.75 s.
    for (int i = 0; i < 16; ++i) Mix(b, Snare(n, 0.3 + 0.04 * i), i * 0.045, 0.6);
    at = 0.75;
  }
  for (const auto& [note, beats] : melody) {
    // Each note sounds 0.25 s longer than its place in the melody, so neighbours overlap instead
    // of leaving gaps. The next line doubles it an octave lower.
    Mix(b, Brass(note, beats * beat + 0.25), at, 0.8);
    Mix(b, Brass(note - 12, beats * beat + 0.25), at, 0.4);
    at += beats * beat;
  }
  return Reverb(b, 0.8, 0.3, 0.8);
}

Buffer FlameLoop(Noise& n, double length) {
  // Rendered long and folded so the end runs into the start without a seam.
  const int total = Samples(length);
  const int fold = Samples(0.4);
  Buffer b(static_cast<size_t>(total + fold));
  BandPass bp;
  LowPass lfo;
  for (size_t i = 0; i < b.size(); ++i) {
    // Slow noise, kept below about 2 Hz, drives both the loudness and the centre of the band, so
    // the flame brightens as it swells.
    const double wobble = 0.6 + 0.4 * lfo.Step(n.White() * 3.0, 2.0);
    b[i] = static_cast<float>(bp.Step(n.White(), 700 + 300 * wobble, 1.2) * wobble);
  }
  for (int i = 0; i < 60; ++i)
    Mix(b, Crack(n, n.Range(0.001, 0.004), 2500), n.Range(0.0, length), 0.3);
  // The crackles are already mixed in, so one that rings across the end is carried into the fold
  // too.
  Buffer out(b.begin(), b.begin() + total);
  // At the first sample only the surplus is heard, and `b[total]` directly follows the last sample
  // kept, so the repeat is continuous. Over the 0.4 s the mix moves to the true start. `length`
  // must be at least 0.4 s for the fold to fit.
  for (int i = 0; i < fold; ++i) {
    const float k = static_cast<float>(i) / static_cast<float>(fold);
    out[static_cast<size_t>(i)] =
        out[static_cast<size_t>(i)] * k + b[static_cast<size_t>(total + i)] * (1.0f - k);
  }
  return out;
}

// ---- music -------------------------------------------------------------------

struct Song {
  int key;  // midi note of the tonic
  double bpm;
  std::vector<int> chords;  // scale degrees, one per bar
  bool minor;
  bool march;         // snare on every beat with rolls
  double brightness;  // lead's low-pass, Hz
};

// Degrees count from 0 and may run past the seven of the scale or below zero. In a minor key of
// 50, degree 9 is one octave up plus the third, 50 + 12 + 3 = 65, and degree -1 is 50 - 12 + 10 =
// 48.
int Degree(const Song& s, int degree) {
  static const int major[7] = {0, 2, 4, 5, 7, 9, 11};
  static const int minor[7] = {0, 2, 3, 5, 7, 8, 10};
  const int octave = static_cast<int>(std::floor(degree / 7.0));
  const int d = ((degree % 7) + 7) % 7;
  return s.key + 12 * octave + (s.minor ? minor[d] : major[d]);
}

// Adds `add` into `into` from `at` seconds, wrapping past the end, so that
// notes ringing over the loop point sound at its start.
void MixLoop(Buffer& into, const Buffer& add, double at, double gain) {
  // Unlike Mix, this never lengthens the target: the loop's length is fixed beforehand. The target
  // must not be empty, because its size is the divisor.
  const auto start = static_cast<size_t>(Samples(at));
  for (size_t i = 0; i < add.size(); ++i)
    into[(start + i) % into.size()] += static_cast<float>(add[i] * gain);
}

Buffer Music(Noise& n, const Song& s) {
  const double beat = 60.0 / s.bpm;
  const int bars = static_cast<int>(s.chords.size());
  // The buffer is exactly the bars' length, four beats each, so the loop point falls on the beat.
  // Eight bars at 112 beats a minute take about 17.1 s.
  Buffer b(static_cast<size_t>(Samples(bars * 4 * beat)), 0.0f);
  // Lead: a tune walked from chord tones, phrases of two bars.
  std::vector<int> motif;
  // Eight steps of 0 to 4 are drawn once and reused in every even bar on that bar's root, which
  // makes the tune recognisable as the chords move.
  for (int i = 0; i < 8; ++i) motif.push_back(static_cast<int>(n.Range(0, 5)));
  for (int bar = 0; bar < bars; ++bar) {
    const int root = s.chords[static_cast<size_t>(bar)];
    const double t0 = bar * 4 * beat;
    // Pad: the chord, soft and wide.
    for (int k : {0, 2, 4})
      MixLoop(b,
              Tone(Wave::Saw, Note(Degree(s, root + k) - 12), 4 * beat + 0.3, 0.4, 4 * beat * 0.6,
                   700, 0.004),
              t0, 0.10);
    // Bass on the beats.
    for (int q = 0; q < 4; ++q) {
      // The bass sits two octaves below the lead's base register. It plays the root, except on the
      // third beat, where it goes four degrees up to the chord's fifth.
      const int note = Degree(s, root + (q == 2 ? 4 : 0)) - 24;
      MixLoop(b, Tone(Wave::Triangle, Note(note), beat * 0.9, 0.005, beat * 0.5), t0 + q * beat,
              0.35);
    }
    // Drums: a kick on one and three, snare on two and four (every beat, with
    // a roll at the phrase's end, for a march).
    for (int q = 0; q < 4; ++q) {
      if (q % 2 == 0) MixLoop(b, Thump(0.35, 0.12, 150, 50, 0.02), t0 + q * beat, 0.5);
      if (q % 2 == 1 || s.march) MixLoop(b, Snare(n, q % 2 ? 0.8 : 0.45), t0 + q * beat, 0.25);
    }
    // In every fourth bar six strokes fill the last beat, rising from 0.3 to 0.7, on top of the
    // regular drums.
    if (s.march && bar % 4 == 3)
      for (int r = 0; r < 6; ++r)
        MixLoop(b, Snare(n, 0.3 + 0.08 * r), t0 + 3 * beat + r * beat / 6, 0.2);
    // Melody: eighth notes on even bars' motif, a held note on odd bars.
    if (bar % 2 == 0) {
      for (int e = 0; e < 8; ++e) {
        if (e % 3 == 2) continue;  // a breath now and then
        // Adding 7 degrees lifts the tune one octave above the chord's root, whichever scale is in
        // use.
        const int note = Degree(s, root + motif[static_cast<size_t>(e)] + 7);
        MixLoop(b,
                Tone(Wave::Square, Note(note), beat * 0.6, 0.01, beat * 0.35, s.brightness, 0.008),
                t0 + e * beat / 2, 0.09);
      }
    } else {
      // The held note is the chord's third, an octave up. In a minor key of 50 with root 5 that is
      // degree 14, two octaves above the tonic, note 74.
      const int note = Degree(s, root + 7 + 2);
      MixLoop(b, Tone(Wave::Square, Note(note), beat * 3.5, 0.03, beat * 2.0, s.brightness, 0.012),
              t0, 0.09);
    }
  }
  // A touch of room, folded back into the loop.
  Buffer wet = Reverb(b, 1.0, 0.25, 0.75);
  Buffer out(b.size(), 0.0f);
  // The reverberated buffer is a second longer than the loop. The modulo adds that second onto the
  // opening, so on each repeat the room still rings from the last bar.
  for (size_t i = 0; i < wet.size(); ++i) out[i % out.size()] += wet[i];
  return out;
}

// ---- the catalogue's sounds ----------------------------------------------------

using Recipe = std::function<Buffer(Noise&)>;

// The keys must match the catalogue's clip names exactly, since main looks a recipe up by name. A
// new clip needs an entry here, or it is reported as missing.
std::map<std::string, Recipe> Recipes() {
  std::map<std::string, Recipe> r;
  const Shot smg{0.035, 5000, 700, 120, 0.03, 0.004, 0.2, 0.26};
  const Shot shotgun{0.11, 3200, 350, 70, 0.12, 0.006, 0.6, 0.82};
  const Shot sniper{0.05, 7000, 900, 60, 0.08, 0.012, 1.0, 1.22};
  const Shot machineGun{0.045, 4200, 500, 85, 0.05, 0.005, 0.2, 0.23};
  for (int i = 1; i <= 3; ++i) {
    // The settings are captured by value because the recipes run after this function has returned.
    // The numbered variants share them and differ only through the seed taken from their names.
    r["SMG_Shot_" + std::to_string(i)] = [smg](Noise& n) { return Gunshot(n, smg); };
    r["MachineGun_Shot_" + std::to_string(i)] = [machineGun](Noise& n) {
      return Gunshot(n, machineGun);
    };
  }
  for (int i = 1; i <= 2; ++i) {
    r["ShotGun_Shot_" + std::to_string(i)] = [shotgun](Noise& n) { return Gunshot(n, shotgun); };
    r["Sniper_Shot_" + std::to_string(i)] = [sniper](Noise& n) { return Gunshot(n, sniper); };
  }
  r["Rocket_Shot_1"] = [](Noise& n) {
    Buffer b = Gunshot(n, {0.06, 2500, 300, 55, 0.15, 0.004, 0.3, 0.5});
    // The rocket's hiss as it leaves.
    Buffer hiss(static_cast<size_t>(Samples(1.2)));
    BandPass bp;
    for (size_t i = 0; i < hiss.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      // The band falls from 3400 towards 1200 Hz. The hiss outlasts the half-second shot, so Mix
      // extends the sound to about 1.22 s.
      hiss[i] = static_cast<float>(bp.Step(n.White(), 1200 + 2200 * std::exp(-t * 2.0), 2.0) *
                                   std::min(1.0, t / 0.05) * std::exp(-t / 0.5));
    }
    Mix(b, hiss, 0.02, 0.9);
    return b;
  };
  r["Tank_Cannon"] = [](Noise& n) { return Explosion(n, 1.8, 0.35, 42); };
  r["Explosion_Big"] = [](Noise& n) { return Explosion(n, 2.8, 0.6, 38); };
  r["Explosion_Small"] = [](Noise& n) { return Explosion(n, 1.6, 0.28, 55); };
  r["Flame_Loop"] = [](Noise& n) { return FlameLoop(n, 3.0); };
  // A function that takes only the generator serves as a recipe directly; the four steps differ by
  // seed alone.
  for (int i = 1; i <= 4; ++i) r["Footstep_" + std::to_string(i)] = Footstep;
  for (int i = 1; i <= 3; ++i) r["HitBody_" + std::to_string(i)] = HitBody;
  r["Button_Click"] = [](Noise& n) { return Click(n, 1600, 0.12); };
  for (int i = 1; i <= 3; ++i)
    r["Typing_Click_" + std::to_string(i)] = [i](Noise& n) {
      return Click(n, 2200 + 350 * i, 0.08);
    };
  r["weapon_select"] = [](Noise& n) {
    Buffer b = Metal(n, 0.45, 1100, 0.05);
    Mix(b, Metal(n, 0.3, 760, 0.06), 0.09, 0.9);
    return b;
  };
  r["PlayerReloadSMG"] = ReloadSmg;
  r["PlayerReloadMachineGun"] = ReloadMachineGun;
  r["PlayerHurt"] = [](Noise& n) {
    Buffer b = Grunt(n, 0.5, 150, 550, 1500);
    Mix(b, HitBody(n), 0.0, 0.5);
    return b;
  };
  // The two the soldier picks between when hit: a sharp gasp and a lower,
  // longer groan, so that a burst of hits does not repeat one sound.
  for (int i = 1; i <= 2; ++i)
    r["PlayerHurt" + std::to_string(i)] = [i](Noise& n) {
      // The first variant lasts 0.5 s at 160 Hz with formants at 560 and 1500; the second 0.7 s at
      // 130 Hz with 500 and 1300.
      Buffer b = Grunt(n, 0.3 + 0.2 * i, 190 - 30 * i, 620 - 60 * i, 1700 - 200 * i);
      Mix(b, HitBody(n), 0.0, 0.6 - 0.1 * i);
      return b;
    };
  r["bullet_time"] = [](Noise& n) {
    Buffer b = Glide(Wave::Sine, 900, 70, 1.8, 0.05, 0.4);
    Buffer air = NoiseBurst(n, 1.8, 0.7, 3000, 300, 0.2);
    Mix(b, air, 0.0, 0.5);
    for (int i = 0; i < 3; ++i)
      Mix(b, Thump(0.3, 0.08, 90, 45), 0.3 + i * 0.5, 0.7);  // a slowed heartbeat
    return Reverb(b, 0.6, 0.4, 0.8);
  };
  r["ChestDrop"] = [](Noise& n) {
    Buffer b = Thump(0.9, 0.15, 130, 60);
    Mix(b, NoiseBurst(n, 0.5, 0.08, 1200, 200), 0.0, 0.8);
    Mix(b, Metal(n, 0.3, 500, 0.04, 3), 0.1, 0.3);  // its fittings rattle
    Mix(b, Thump(0.3, 0.06, 150, 80), 0.22, 0.35);  // a small bounce
    return b;
  };
  r["ChestOpen"] = [](Noise& n) {
    Buffer b(static_cast<size_t>(Samples(1.2)), 0.0f);
    Buffer creak(static_cast<size_t>(Samples(0.5)));
    BandPass bp;
    double phase = 0.0;
    for (size_t i = 0; i < creak.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      // The creak's pitch wanders between 120 and 240 Hz, a little under two swings a second, and
      // is summed as phase for the same reason as in Thump.
      phase += (180 + 60 * std::sin(t * 11.0)) / kRate;
      const double grain = Oscillator(Wave::Saw, phase) + 0.2 * n.White();
      creak[i] = static_cast<float>(bp.Step(grain, 900, 5.0) * std::sin(kPi * t / 0.5));
    }
    Mix(b, creak, 0.0, 0.8);
    // The chime enters at 0.45 s, while the last of the creak is still fading.
    Mix(b, Arpeggio({84, 88, 91, 96}, 0.07, 0.6, Wave::Sine, 0.18), 0.45, 0.45);
    return b;
  };
  r["heal_1"] = [](Noise&) {
    Buffer b = Arpeggio({72, 76, 79, 84, 88}, 0.11, 0.6, Wave::Triangle, 0.25);
    Mix(b, Tone(Wave::Sine, Note(96), 0.6, 0.1, 0.3), 0.5, 0.15);
    return Reverb(b, 0.4, 0.3, 0.75);
  };
  for (int i = 1; i <= 3; ++i)
    r["EnemyDead" + std::to_string(i)] = [i](Noise& n) {
      const double len = i == 2 ? 1.1 : (i == 3 ? 0.9 : 1.0);
      Buffer b = Grunt(n, 0.45, 105 + 12 * i, 480 + 40 * i, 1200 + 150 * i);
      Mix(b, Thump(0.4, 0.09, 120, 55), 0.45, 0.8);  // the body hits the ground
      Mix(b, NoiseBurst(n, 0.3, 0.06, 900, 200), 0.45, 0.5);
      // The parts end at about 0.85 s, so this pads with silence to 1.0, 1.1 or 0.9 s.
      b.resize(static_cast<size_t>(Samples(len)), 0.0f);
      return b;
    };
  r["HeadShot_1"] = [](Noise& n) {
    Buffer b = Metal(n, 0.5, 2300, 0.09);
    Mix(b, Crack(n, 0.006, 2000), 0.0, 0.8);
    return b;
  };
  r["ChestProgress"] = [](Noise&) {
    return Arpeggio({67, 69, 71, 72, 74, 76, 78, 79}, 0.15, 0.35, Wave::Triangle, 0.12);
  };
  r["weapon_unlock_counter"] = [](Noise& n) {
    Buffer b = Click(n, 1900, 0.12);
    Mix(b, Tone(Wave::Sine, Note(88), 0.2, 0.003, 0.06), 0.05, 0.6);
    return b;
  };
  r["reward_pop"] = [](Noise& n) {
    Buffer b = Glide(Wave::Sine, 300, 1100, 0.12, 0.003, 0.05);
    Mix(b, Crack(n, 0.002, 3000), 0.0, 0.5);
    Mix(b, Bell(91, 0.2), 0.08, 0.35);
    return b;
  };
  r["rank_pickup"] = [](Noise&) {
    Buffer b = Bell(88, 0.4);
    Mix(b, Bell(95, 0.3), 0.1, 0.8);
    return b;
  };
  r["badge_show"] = [](Noise& n) {
    return Fanfare(n, {{72, 0.5}, {76, 0.5}, {79, 1.5}}, 0.16, false);
  };
  r["KeyCollect"] = [](Noise& n) {
    Buffer b;
    // The strikes come 60 ms apart, each late by up to 20 ms, so the jingle does not sound
    // mechanical.
    for (int i = 0; i < 7; ++i)
      Mix(b, Metal(n, 0.3, n.Range(2600, 3800), 0.04, 4), i * 0.06 + n.Range(0, 0.02), 0.5);
    Mix(b, Bell(93, 0.4), 0.25, 0.4);
    return b;
  };
  r["MissionStart"] = [](Noise& n) {
    return Fanfare(n, {{67, 0.5}, {67, 0.25}, {67, 0.25}, {72, 1.0}, {76, 0.5}, {79, 1.5}}, 0.22,
                   true);
  };
  r["MainReward"] = [](Noise& n) {
    Buffer b = Fanfare(n, {{72, 0.5}, {76, 0.5}, {79, 0.5}, {84, 1.5}}, 0.18, false);
    // The last brass note starts at 0.27 s and its beats run out at 0.54 s, so the sparkle comes
    // in over its release.
    Mix(b, Arpeggio({96, 100, 103, 108}, 0.06, 0.5, Wave::Sine, 0.15), 0.55, 0.2);
    return b;
  };

  // One tune a place, each in its own key, speed and mood.
  const std::map<std::string, Song> songs = {
      {"BGM_mainmenu", {55, 104, {0, 5, 3, 4, 0, 5, 3, 4}, false, true, 2600}},
      {"BGM_Normandy", {50, 112, {0, 5, 3, 4, 0, 3, 5, 4}, true, true, 2200}},
      {"BGM_Bocage", {52, 96, {0, 3, 4, 0, 5, 3, 4, 4}, true, false, 1800}},
      {"BGM_Town", {53, 108, {0, 4, 5, 3, 0, 4, 3, 4}, true, false, 2400}},
      {"BGM_River", {57, 90, {0, 5, 0, 4, 3, 5, 3, 4}, true, false, 1600}},
      {"BGM_Forest", {48, 100, {0, 6, 5, 4, 0, 6, 3, 4}, true, false, 2000}},
      {"BGM_LastStand", {45, 132, {0, 0, 5, 4, 0, 0, 3, 4}, true, true, 3000}},
  };
  // Each recipe holds its own copy of the song, because the table above is gone once this function
  // returns.
  for (const auto& [name, song] : songs) r[name] = [song](Noise& n) { return Music(n, song); };
  return r;
}

bool WriteWav(const std::filesystem::path& path, const Buffer& samples) {
  // Opening a file does not create its folders, so they are made first; existing ones are no
  // error.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  // WAV fields are little-endian. Writing them byte by byte gives the same file whatever the byte
  // order of the machine.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](std::uint16_t v) {
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
  };
  const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own eight-byte header: 4 bytes for WAVE, 24 for the format chunk
  // and 8 for the data chunk's header make 36, plus the samples.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  // Bytes per second, at two bytes a sample and one channel; the next field is the bytes per
  // sample frame.
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (float s : samples) {
    // Clamping comes first, since a value outside the 16-bit range would not survive the cast.
    // Full scale maps to 32767 and -32767.
    const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    u16(static_cast<std::uint16_t>(v));
  }
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path content = argc > 1 ? argv[1] : "content";
  std::ifstream in(content / "Audio" / "Clips.json");
  if (!in) {
    std::fprintf(stderr, "soundgen: cannot read %s\n", (content / "Audio" / "Clips.json").c_str());
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, text that is not JSON comes back as a discarded value, which the
  // next line tests for.
  const auto catalogue = nlohmann::json::parse(text.str(), nullptr, false);
  if (catalogue.is_discarded() || !catalogue.contains("clips")) {
    std::fprintf(stderr, "soundgen: the catalogue is not a clip list\n");
    return 1;
  }
  const auto recipes = Recipes();
  int missing = 0;
  int written = 0;
  for (const auto& clip : catalogue["clips"]) {
    const std::string name = clip.value("name", "");
    const std::string file = clip.value("file", "");
    // An entry without a name or a file is passed over and does not count as missing.
    if (name.empty() || file.empty()) continue;
    const auto recipe = recipes.find(name);
    if (recipe == recipes.end()) {
      std::fprintf(stderr, "soundgen: no recipe for %s\n", name.c_str());
      // The run goes on, so that one pass names every clip without a recipe; the count decides the
      // exit code at the end.
      ++missing;
      continue;
    }
    // A fresh generator per clip makes its sound independent of its place in the catalogue and of
    // the other clips.
    Noise noise(Hash(name));
    Buffer sound = recipe->second(noise);
    const bool music = clip.value("group", "") == "music";
    // Music is scaled to a lower peak than the effects. Music and the flame skip the end fades,
    // which would leave a dip at each repeat.
    Finish(sound, music ? 0.7 : 0.89, music || name == "Flame_Loop");
    std::filesystem::path out = content / "Audio" / "Generated" / file;
    // Only the extension changes, so two catalogue files that differ in nothing else would land on
    // the same output.
    out.replace_extension(".wav");
    if (!WriteWav(out, sound)) {
      std::fprintf(stderr, "soundgen: cannot write %s\n", out.c_str());
      // Unlike a missing recipe, a failed write stops the run at once; the files already written
      // stay in place.
      return 1;
    }
    ++written;
  }
  std::printf("soundgen: %d sounds written under %s\n", written,
              (content / "Audio" / "Generated").c_str());
  return missing == 0 ? 0 : 1;
}
