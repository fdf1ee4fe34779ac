<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="options" type="scene_resource">
		<object name="window_options" local="1 0 0 0 1 0 0 0 1 312 184 0">
			<geometry name="back" model="panel"/>
			<text name="title" font_id="0" alignment="cc" text_id="options_title" local="1 0 0 0 1 0 0 0 1 200 360 0"/>
			<text name="sound_label" font_id="0" alignment="lc" text_id="options_sound" local="1 0 0 0 1 0 0 0 1 30 300 0"/>
			<slider name="sound" min="0" max="100" cur="100" local="1 0 0 0 1 0 0 0 1 150 288 0">
				<geometry name="track" object="tracker" model="button"/>
				<button name="thumb" object="button" model="box"/>
				<button name="minus" model="box" local="1 0 0 0 1 0 0 0 1 -34 4 0"/>
				<button name="plus" model="box" local="1 0 0 0 1 0 0 0 1 130 4 0"/>
			</slider>
			<text name="music_label" font_id="0" alignment="lc" text_id="options_music" local="1 0 0 0 1 0 0 0 1 30 240 0"/>
			<slider name="music" min="0" max="100" cur="100" local="1 0 0 0 1 0 0 0 1 150 228 0">
				<geometry name="track" object="tracker" model="button"/>
				<button name="thumb" object="button" model="box"/>
				<button name="minus" model="box" local="1 0 0 0 1 0 0 0 1 -34 4 0"/>
				<button name="plus" model="box" local="1 0 0 0 1 0 0 0 1 130 4 0"/>
			</slider>
			<text name="fullscreen_label" font_id="0" alignment="lc" text_id="options_fullscreen" local="1 0 0 0 1 0 0 0 1 30 180 0"/>
			<checkbox name="fullscreen" model="box" local="1 0 0 0 1 0 0 0 1 300 168 0"/>
			<text name="low_quality_label" font_id="0" alignment="lc" text_id="options_low_quality" local="1 0 0 0 1 0 0 0 1 30 130 0"/>
			<checkbox name="low_quality" model="box" local="1 0 0 0 1 0 0 0 1 300 118 0"/>
			<button name="close" model="button" local="1 0 0 0 1 0 0 0 1 140 30 0">
				<text name="label" font_id="0" alignment="cc" text_id="options_close" local="1 0 0 0 1 0 0 0 1 60 16 0"/>
			</button>
		</object>
	</resource>
</resources>
