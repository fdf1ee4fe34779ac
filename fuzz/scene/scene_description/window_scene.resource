<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="window_scene" type="scene_resource">
		<object name="window">
			<button name="ok" model="button" local="1 0 0 0 1 0 0 0 1 40 40 0"/>
			<checkbox name="sound_on" model="box" local="1 0 0 0 1 0 0 0 1 40 90 0"/>
			<object name="modes">
				<radio name="easy" model="box" radio="true" local="1 0 0 0 1 0 0 0 1 40 130 0"/>
				<radio name="hard" model="box" local="1 0 0 0 1 0 0 0 1 80 130 0"/>
			</object>
			<slider name="volume" min="0" max="10" cur="5" local="1 0 0 0 1 0 0 0 1 40 170 0">
				<geometry name="track" object="tracker" model="button"/>
				<button name="thumb" object="button" model="box"/>
			</slider>
			<text name="title" model="button" font_id="0" alignment="cc" text="Options" local="1 0 0 0 1 0 0 0 1 40 220 0"/>
			<editbox name="player" model="button" font_id="0" alignment="lc" max_length="12" local="1 0 0 0 1 0 0 0 1 40 270 0"/>
		</object>
	</resource>
</resources>
