<?xml version="1.0" encoding="UTF-8"?>
<resources>
	<resource name="scene_types" type="scene_resource">
		<object name="effects">
			<scene_light name="sun" diffuse="1 0.9 0.7" local="1 0 0 0 1 0 0 0 1 512 384 -600"/>
			<geometry name="lit_box" model="box" light_rec="true" local="1 0 0 0 1 0 0 0 1 40 40 0"/>
			<clip_rect name="clip" model="box" local="1 0 0 0 1 0 0 0 1 100 40 0">
				<geometry name="clipped" model="button" local="1 0 0 0 1 0 0 0 1 -48 -4 0"/>
			</clip_rect>
			<clear_z name="clear" sort="1"/>
			<geometry name="over" model="box" sort="2" local="1 0 0 0 1 0 0 0 1 160 40 10"/>
			<render_target name="fade" force="true" fill_color="00303030">
				<geometry name="faded" model="button" local="1 0 0 0 1 0 0 0 1 40 100 0"/>
			</render_target>
			<posteffect name="blur" effect="pe_blur">
				<geometry name="blurred" model="button" local="1 0 0 0 1 0 0 0 1 40 160 0"/>
			</posteffect>
			<motionblur name="streak" motion="slide" local="1 0 0 0 1 0 0 0 1 40 220 0">
				<add_motion name="move" first="0" last="4" length="2" loop="true"/>
				<geometry name="streaked" model="box"/>
			</motionblur>
			<flash name="spark" model="box" visible_time="0.3" random_min="1" random_max="3" local="1 0 0 0 1 0 0 0 1 40 280 0"/>
			<water2d name="pond" model="water" shader="water2d" frames="16" frames_per_line="4" speed="2" local="1 0 0 0 1 0 0 0 1 40 320 0"/>
			<sound_control name="steps" motion="slide" sound1="1, click" sound2="3, click" local="1 0 0 0 1 0 0 0 1 300 280 0">
				<add_motion name="walk" first="0" last="4" length="4" loop="true"/>
				<geometry name="walker" model="box"/>
			</sound_control>
		</object>
	</resource>
</resources>
