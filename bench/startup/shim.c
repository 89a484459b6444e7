// Preloaded into the game by bench/startup/run: notes when the first frame
// reaches the window (SDL's present calls) and the memory then, lets the
// game run on for a number of frames, notes its memory again and ends it.
// Nothing of the game is changed.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

static long frames;

static double nowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// VmRSS and VmHWM of this process, in kB, and its threads.
static void memory(long* rss, long* peak, long* threads) {
  *rss = *peak = *threads = -1;
  FILE* f = fopen("/proc/self/status", "r");
  if (!f) return;
  char line[256];
  while (fgets(line, sizeof line, f)) {
    if (strncmp(line, "VmRSS:", 6) == 0) *rss = atol(line + 6);
    if (strncmp(line, "VmHWM:", 6) == 0) *peak = atol(line + 6);
    if (strncmp(line, "Threads:", 8) == 0) *threads = atol(line + 8);
  }
  fclose(f);
}

static void presented(void) {
  ++frames;
  const char* out = getenv("CHECKPOINT_STARTUP_OUT");
  FILE* f = out ? fopen(out, "a") : stderr;
  if (!f) f = stderr;
  long rss, peak, threads;
  if (frames == 1) {
    const char* t0 = getenv("CHECKPOINT_STARTUP_T0");
    memory(&rss, &peak, &threads);
    // The processor time and page faults it took, which a busy machine
    // disturbs less than the time on the clock.
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    const double cpu =
        (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
    fprintf(f,
            "first_frame_ms %.3f\nfirst_cpu_ms %.3f\nfirst_faults %ld\nfirst_rss_kb %ld\nfirst_peak_kb %ld\n"
            "first_threads %ld\n",
            t0 ? nowMs() - atof(t0) : -1.0, cpu, u.ru_minflt + u.ru_majflt, rss, peak, threads);
  }
  const char* last = getenv("CHECKPOINT_STARTUP_FRAMES");
  if (frames >= (last ? atol(last) : 1)) {
    memory(&rss, &peak, &threads);
    fprintf(f, "frames %ld\nrss_kb %ld\npeak_kb %ld\nthreads %ld\n", frames, rss, peak, threads);
    fflush(f);
    _exit(0);
  }
  if (f != stderr) fclose(f);
}

void SDL_RenderPresent(void* renderer) {
  static void (*real)(void*);
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  real(renderer);
  presented();
}

int SDL_UpdateWindowSurface(void* window) {
  static int (*real)(void*);
  if (!real) real = (int (*)(void*))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
  const int r = real(window);
  presented();
  return r;
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
  static int (*real)(void*, const void*, int);
  if (!real) real = (int (*)(void*, const void*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
  const int r = real(window, rects, count);
  presented();
  return r;
}
