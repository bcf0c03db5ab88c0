/* Faults planted in the player by the soak itself (SOAK_PLANT, through
 * LD_PRELOAD), to show that each of its rules fires. Words of SOAK_PLANT:
 *   rss      1 MiB more resident memory every 10 s
 *   fds      one more open descriptor every 10 s
 *   threads  one more (sleeping) thread every 10 s
 *   cpu      10 ms of spinning every 500 ms, stopped or not */
#include <fcntl.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int planted(const char* word)
{
    const char* plant = getenv("SOAK_PLANT");
    return plant && strstr(plant, word);
}

static void* sleeper(void* unused)
{
    (void)unused;
    for (;;)
        pause();
    return NULL;
}

static void spin_ms(long ms)
{
    struct timespec start, now;
    clock_gettime(CLOCK_MONOTONIC, &start);
    do
        clock_gettime(CLOCK_MONOTONIC, &now);
    while ((now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000 < ms);
}

static void* grower(void* unused)
{
    (void)unused;
    for (int tick = 0;; ++tick) {
        if (planted("cpu")) {
            spin_ms(10);
            usleep(490000);
        } else {
            sleep(1);
        }
        if (tick % (planted("cpu") ? 20 : 10) != 9)
            continue;
        if (planted("rss")) {
            char* block = malloc(1 << 20);
            if (block)
                memset(block, 1, 1 << 20);
        }
        if (planted("fds"))
            open("/dev/null", O_RDONLY);
        if (planted("threads")) {
            pthread_t thread;
            pthread_create(&thread, NULL, sleeper, NULL);
        }
    }
    return NULL;
}

__attribute__((constructor)) static void plant(void)
{
    pthread_t thread;
    if (planted("rss") || planted("fds") || planted("threads") || planted("cpu"))
        pthread_create(&thread, NULL, grower, NULL);
}
